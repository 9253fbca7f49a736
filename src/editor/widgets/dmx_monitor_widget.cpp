// The channel cells of the DMX monitor.
#include "editor/widgets/dmx_monitor_widget.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tz58
{

namespace
{
// Free cells are light grey, fixture cells white and room channels light blue with a hatch.
// Overlapped channels get a red corner.
constexpr QColor FreeCellColour(236, 236, 236);
constexpr QColor RoomCellColour(205, 222, 255);
constexpr QColor RoomColour(0, 70, 200);
constexpr QColor OverlapColour(220, 0, 0);
constexpr QColor BarFrameColour(120, 120, 120);
// Both sizes are in pixels.
constexpr int BarWidth = 7;
constexpr int TextHeight = 12;
} // namespace

// Passes CellSize to the address grid and keeps two 10-pixel fonts: a plain one for levels and a
// bold one for fixture numbers.
DmxMonitorWidget::DmxMonitorWidget(const DmxMonitor &monitor, QWidget *parent)
    : AddressGridWidget(CellSize, parent), monitor_(monitor), levelFont_(font()), fixtureFont_(font())
{
    setObjectName(QStringLiteral("PictureDMX通道"));
    levelFont_.setPixelSize(10);
    fixtureFont_.setPixelSize(10);
    fixtureFont_.setBold(true);
}

void DmxMonitorWidget::paintCell(QPainter &painter, const QRect &cell, int channel)
{
    const MonitorCell &c = monitor_.cell(channel);
    // The cell is inset by one pixel at the top and left only.
    const QRect inner = cell.adjusted(1, 1, 0, 0);
    const bool room = c.room != RoomChannel::None;
    // A room channel takes precedence over a fixture for the background. A cell with neither gets
    // the free colour.
    painter.fillRect(inner, room ? RoomCellColour : c.fixture ? QColor(Qt::white) : FreeCellColour);
    if (room)
        painter.fillRect(inner, QBrush(RoomColour, Qt::BDiagPattern));

    // The level bar at the left, full height for 255.
    const QRect barSpace(inner.left() + 2, inner.top() + 2, BarWidth, inner.height() - 4);
    // The bar height is rounded to the nearest pixel. With a bar space 30 high, level 128 gives
    // (3840+127)/255 = 15, level 255 gives 30, and level 1 gives 0, so no bar is drawn.
    const int barHeight = (barSpace.height() * int(c.level) + 127) / 255;
    if (barHeight > 0)
        painter.fillRect(QRect(barSpace.left(), barSpace.bottom() - barHeight + 1, BarWidth, barHeight),
                         c.fixture ? QColor(c.colour.red, c.colour.green, c.colour.blue) : QColor(Qt::darkGray));
    painter.setPen(BarFrameColour);
    // Shrinking by one keeps the one-pixel outline inside barSpace on the right and bottom.
    painter.drawRect(barSpace.adjusted(0, 0, -1, -1));

    const QRect text(barSpace.right() + 1, inner.top() + 1, inner.right() - barSpace.right(), TextHeight);
    painter.setFont(levelFont_);
    // A level of 0 is shown in grey.
    painter.setPen(c.level ? QColor(Qt::black) : QColor(Qt::gray));
    painter.drawText(text, Qt::AlignCenter, QString::number(c.level));
    // The second text line sits 3 pixels above the bottom of the cell.
    const QRect below = text.translated(0, inner.height() - TextHeight - 3);
    // A room channel shows its name instead of a fixture number.
    if (room) {
        painter.setPen(RoomColour);
        painter.drawText(below, Qt::AlignCenter, c.room == RoomChannel::AirCon ? QStringLiteral("空调")
                                                 : c.room == RoomChannel::Fan1 ? QStringLiteral("风1")
                                                                               : QStringLiteral("风2"));
    } else if (c.fixture) {
        painter.setFont(fixtureFont_);
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(below, Qt::AlignCenter, QString::number(c.fixture));
    }
    if (c.overlapped) {
        const QPoint corner = inner.topRight();
        // The triangle has 7-pixel legs along the top and right edges.
        const QPoint triangle[] = {corner, corner + QPoint(-7, 0), corner + QPoint(0, 7)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(OverlapColour);
        painter.drawPolygon(triangle, 3);
        // The painter is passed in by the caller, so its brush is reset before later drawing.
        painter.setBrush(Qt::NoBrush);
    }
}

bool DmxMonitorWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int channel = addressAt(help->pos());
        // addressAt gives 0 outside every channel cell, and the tooltip is hidden there.
        if (channel == 0) {
            QToolTip::hideText();
            return true;
        }
        const MonitorCell &c = monitor_.cell(channel);
        // Channel 12 at level 200 on fixture 3, overlapped, reads "通道12：200，灯具3（重叠）".
        QString text = QStringLiteral("通道%1：%2").arg(channel).arg(c.level);
        if (c.fixture)
            text += QStringLiteral("，灯具%1").arg(c.fixture);
        if (c.overlapped)
            text += QStringLiteral("（重叠）");
        if (c.room != RoomChannel::None)
            text += QStringLiteral("，%1通道，发送为0").arg(roomChannelName(c.room));
        // Tying the tip to the cell's rectangle hides it once the mouse leaves that cell.
        QToolTip::showText(help->globalPos(), text, this, cellRect(channel));
        return true;
    }
    return AddressGridWidget::event(event);
}

} // namespace tz58
