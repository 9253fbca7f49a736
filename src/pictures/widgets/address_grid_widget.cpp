// The grid of the 512 DMX addresses.
#include "pictures/widgets/address_grid_widget.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace tz58
{

namespace
{
constexpr int HeaderPixelSize = 10;
constexpr QColor GridLineColour(190, 190, 190);
} // namespace

AddressGridWidget::AddressGridWidget(QSize cellSize, QWidget *parent)
    : QWidget(parent), cellSize_(cellSize), rowHeaderWidth_(30), columnHeaderHeight_(14)
{
    // The extra pixel in each direction holds the grid's last right and bottom line. With 24 by 20
    // cells the widget is 30 + 32 * 24 + 1 = 799 wide and 14 + 16 * 20 + 1 = 335 high.
    setFixedSize(rowHeaderWidth_ + Columns * cellSize_.width() + 1,
                 columnHeaderHeight_ + Rows * cellSize_.height() + 1);
    // paintEvent covers every pixel of the update area (headers, grid lines, cells), so Qt need
    // not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect AddressGridWidget::cellRect(int address) const
{
    if (address < 1 || address > Addresses)
        return {};
    // Addresses run row by row. Address 33 is column 0 of row 1, at x = 30, y = 14 + 20 = 34 for
    // 24 by 20 cells.
    const int column = (address - 1) % Columns;
    const int row = (address - 1) / Columns;
    return {rowHeaderWidth_ + column * cellSize_.width(), columnHeaderHeight_ + row * cellSize_.height(),
            cellSize_.width(), cellSize_.height()};
}

int AddressGridWidget::addressAt(QPoint point) const
{
    const int x = point.x() - rowHeaderWidth_;
    const int y = point.y() - columnHeaderHeight_;
    // Negative offsets are rejected before dividing, because integer division truncates toward
    // zero and would put x = -5 into column 0.
    if (x < 0 || y < 0)
        return 0;
    const int column = x / cellSize_.width();
    const int row = y / cellSize_.height();
    // Points on the final grid line or beyond land in column 32 or row 16 and count as no address.
    if (column >= Columns || row >= Rows)
        return 0;
    return row * Columns + column + 1;
}

void AddressGridWidget::repaintCells(const std::bitset<Addresses + 1> &changed)
{
    if (changed.none())
        return;
    // One rectangle per row span keeps the number of update regions small when many change.
    for (int row = 0; row < Rows; ++row) {
        int first = 0;
        int last = 0;
        for (int column = 0; column < Columns; ++column) {
            const int address = row * Columns + column + 1;
            if (changed.test(std::size_t(address))) {
                // 0 is never an address, so it marks a row where no change has been found yet.
                if (first == 0)
                    first = address;
                last = address;
            }
        }
        // The rectangle spans the first to the last changed cell of the row, including unchanged
        // cells between them. If addresses 3 and 10 changed, columns 2..9 of row 0 are repainted.
        if (first != 0)
            update(cellRect(first).united(cellRect(last)));
    }
}

void AddressGridWidget::paintHeaders(QPainter &painter, const QRect &area)
{
    QFont small = font();
    small.setPixelSize(HeaderPixelSize);
    painter.setFont(small);
    painter.setPen(palette().windowText().color());
    const QRect top(0, 0, width(), columnHeaderHeight_);
    if (area.intersects(top)) {
        painter.fillRect(top, palette().window());
        // Column headings are the offsets +0..+31 from each row's first address.
        for (int column = 0; column < Columns; ++column)
            painter.drawText(QRect(cellRect(column + 1).left(), 0, cellSize_.width(), columnHeaderHeight_),
                             Qt::AlignCenter, QStringLiteral("+%1").arg(column));
    }
    const QRect left(0, columnHeaderHeight_, rowHeaderWidth_, height() - columnHeaderHeight_);
    if (area.intersects(left)) {
        painter.fillRect(left, palette().window());
        // Row headings are each row's first address (1, 33, ..., 481), right-aligned 3 pixels
        // short of the grid.
        for (int row = 0; row < Rows; ++row)
            painter.drawText(
                QRect(0, cellRect(row * Columns + 1).top(), rowHeaderWidth_ - 3, cellSize_.height()),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(row * Columns + 1));
    }
}

void AddressGridWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    paintHeaders(painter, area);
    const QRect grid(rowHeaderWidth_, columnHeaderHeight_, Columns * cellSize_.width() + 1,
                     Rows * cellSize_.height() + 1);
    // The grid lines: each cell leaves its top and left pixel line unpainted.
    painter.fillRect(area.intersected(grid), GridLineColour);
    // Only cells touching the update area are painted, which matches the rectangles that
    // repaintCells queues.
    for (int address = 1; address <= Addresses; ++address) {
        const QRect cell = cellRect(address);
        if (cell.intersects(area))
            paintCell(painter, cell, address);
    }
}

bool AddressGridWidget::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Qt delivers ToolTip events as QHelpEvent, so this cast holds.
    const auto *help = static_cast<QHelpEvent *>(event);
    const int address = addressAt(help->pos());
    if (address == 0)
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), cellTip(address), this, cellRect(address));
    // The tooltip event is consumed in both branches, so QWidget's own tooltip handling does not
    // run.
    return true;
}

} // namespace tz58
