// The channel cells of the DMX monitor.
#include "pictures/widgets/dmx_monitor_widget.h"

#include <QPainter>

namespace tz58
{

namespace
{
constexpr QColor FreeCellColour(236, 236, 236);
constexpr QColor RoomCellColour(205, 222, 255);
constexpr QColor RoomColour(0, 70, 200);
constexpr QColor OverlapColour(220, 0, 0);
constexpr QColor RoomHatchColour(110, 150, 235);
constexpr QColor BarTrackColour(214, 214, 214);
constexpr QColor BarOutlineColour(50, 50, 50);
constexpr QColor FixtureNumberColour(40, 40, 120);
constexpr int BarHeight = 12;
constexpr int TextHeight = 12;
} // namespace

DmxMonitorWidget::DmxMonitorWidget(const DmxMonitor &monitor, QWidget *parent)
    : AddressGridWidget(CellSize, parent), monitor_(monitor), levelFont_(font()), fixtureFont_(font())
{
    setObjectName(QStringLiteral("PictureDMX通道"));
    // Both fonts are set up once here rather than for every cell painted.
    levelFont_.setPixelSize(10);
    fixtureFont_.setPixelSize(10);
    fixtureFont_.setBold(true);
}

void DmxMonitorWidget::paintCell(QPainter &painter, const QRect &cell, int channel)
{
    const MonitorCell &c = monitor_.cell(channel);
    const QRect inner = cell.adjusted(1, 1, 0, 0);
    const bool room = c.room != RoomChannel::None;
    // The fill goes to the room colour first, then white for a channel a fixture uses, then the
    // free colour.
    painter.fillRect(inner, room ? RoomCellColour : c.fixture ? QColor(Qt::white) : FreeCellColour);
    if (room)
        painter.fillRect(inner, QBrush(RoomHatchColour, Qt::BDiagPattern));

    // The level on top, its bar in the middle, whose channel it is below.
    const QRect top(inner.left(), inner.top(), inner.width(), TextHeight);
    // Inside the 24 by 39 inner cell: text takes rows 0..11, then a one-pixel gap, then the bar at
    // rows 13..24 inset 2 pixels on each side. The remaining 14 rows below hold the label.
    const QRect bar(inner.left() + 2, top.bottom() + 2, inner.width() - 4, BarHeight);
    const QRect bottom(inner.left(), bar.bottom() + 1, inner.width(), inner.bottom() - bar.bottom());
    if (c.level > 0) {
        painter.setFont(levelFont_);
        painter.setPen(Qt::black);
        painter.drawText(top, Qt::AlignCenter, QString::number(c.level));
    }
    // A free channel at level 0 gets no bar track, so its cell stays plain.
    if (c.fixture || c.level > 0) {
        painter.fillRect(bar, BarTrackColour);
        // The filled part is outlined, so that white and black lights both stand out.
        const int length = (bar.width() * int(c.level) + 127) / 255;
        if (length > 0) {
            const QRect filled(bar.left(), bar.top(), length, BarHeight);
            painter.fillRect(filled, c.fixture ? QColor(c.colour.red, c.colour.green, c.colour.blue)
                                               : QColor(Qt::darkGray));
            painter.setPen(BarOutlineColour);
            painter.setBrush(Qt::NoBrush);
            // The rectangle is shrunk by one because a one-pixel pen's outline reaches one pixel
            // past the right and bottom edges.
            painter.drawRect(filled.adjusted(0, 0, -1, -1));
        }
    }
    // The room label takes the place of the fixture number.
    if (room) {
        painter.setFont(levelFont_);
        painter.setPen(RoomColour);
        // Any room value other than AirCon and Fan1 gets the third label.
        painter.drawText(bottom, Qt::AlignCenter,
                         c.room == RoomChannel::AirCon ? QStringLiteral("空调")
                         : c.room == RoomChannel::Fan1 ? QStringLiteral("风1")
                                                       : QStringLiteral("风2"));
    } else if (c.fixture) {
        painter.setFont(fixtureFont_);
        painter.setPen(FixtureNumberColour);
        painter.drawText(bottom, Qt::AlignCenter, QString::number(c.fixture));
    }
    if (c.overlapped) {
        const QPoint corner = inner.topRight();
        const QPoint triangle[] = {corner, corner + QPoint(-7, 0), corner + QPoint(0, 7)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(OverlapColour);
        painter.drawPolygon(triangle, 3);
        // The brush is reset because the same painter goes on to paint the next cell.
        painter.setBrush(Qt::NoBrush);
    }
}

QString DmxMonitorWidget::cellTip(int channel) const
{
    const MonitorCell &c = monitor_.cell(channel);
    // The tip gives the channel and its level, then adds the fixture, an overlap mark and the room
    // channel with its note, each only when it applies.
    QString text = QStringLiteral("通道%1：%2").arg(channel).arg(c.level);
    if (c.fixture)
        text += QStringLiteral("，灯具%1").arg(c.fixture);
    if (c.overlapped)
        text += QStringLiteral("（重叠）");
    if (c.room != RoomChannel::None)
        text += QStringLiteral("，%1通道，发送为0").arg(roomChannelName(c.room));
    return text;
}

} // namespace tz58
