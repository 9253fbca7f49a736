// AddressGridWidget: the 512 DMX addresses as 32 columns by 16 rows, with the first address of
// each row at its left and the column offsets above. It paints only the cells inside the area
// to repaint and repaints only the cells it is told changed; a subclass paints one cell.
#pragma once

#include <QWidget>
#include <bitset>

namespace tz58
{

class AddressGridWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Addresses = 512;
    static constexpr int Columns = 32;
    static constexpr int Rows = Addresses / Columns;

    AddressGridWidget(QSize cellSize, QWidget *parent = nullptr);

    // The cell of address 1..512 in the widget; empty outside.
    QRect cellRect(int address) const;
    // The address under a point, 0 for none.
    int addressAt(QPoint point) const;
    // Repaints the cells of the addresses whose bit is set.
    void repaintCells(const std::bitset<Addresses + 1> &changed);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Shows the tooltip of the cell under the pointer.
    bool event(QEvent *event) override;
    // The tooltip of the cell of `address`.
    virtual QString cellTip(int address) const = 0;
    // Paints the cell of `address`; its top and left pixel lines are the grid's, so the cell
    // paints cell.adjusted(1, 1, 0, 0).
    virtual void paintCell(QPainter &painter, const QRect &cell, int address) = 0;

private:
    void paintHeaders(QPainter &painter, const QRect &area);

    QSize cellSize_;
    int rowHeaderWidth_ = 0;
    int columnHeaderHeight_ = 0;
};

} // namespace tz58
