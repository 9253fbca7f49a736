// The patch overview's address map.
#include "pictures/widgets/address_map_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace tz58
{

namespace
{
constexpr QColor OverlapColour(220, 0, 0);
constexpr QColor RoomColour(0, 90, 220);

// Black on light colours, white on dark ones.
QColor textColourOn(const RgbColour &c)
{
    // These are Rec. 601 luma weights scaled by 1000, compared with half of 255 times 1000.
    // PatchedColour (255, 255, 192) sums to 247818 and gets black text; pure blue (0, 0, 255) sums
    // to 29070 and gets white.
    return 299 * c.red + 587 * c.green + 114 * c.blue > 128000 ? Qt::black : Qt::white;
}
} // namespace

AddressMapWidget::AddressMapWidget(const PatchOverview &overview, QWidget *parent)
    : AddressGridWidget(CellSize, parent), overview_(overview)
{
    setObjectName(QStringLiteral("Picture地址图"));
    setCursor(Qt::PointingHandCursor);
}

void AddressMapWidget::paintCell(QPainter &painter, const QRect &cell, int address)
{
    const AddressCell &c = overview_.cell(address);
    const QRect inner = cell.adjusted(1, 1, 0, 0);
    // A cell no fixture uses is painted white, whatever colour it stores.
    painter.fillRect(inner,
                     c.fixture ? QColor(c.colour.red, c.colour.green, c.colour.blue) : QColor(Qt::white));
    if (c.overlapped) {
        // The upper half shows the fixture underneath, whose level is not sent here.
        painter.fillRect(QRect(inner.left(), inner.top(), inner.width(), inner.height() / 2),
                         QColor(c.underColour.red, c.underColour.green, c.underColour.blue));
        // The red hatch and the 2-pixel outline go over both halves. The outline is inset one
        // pixel so the pen's width stays inside the cell.
        painter.fillRect(inner, QBrush(OverlapColour, Qt::BDiagPattern));
        painter.setPen(QPen(OverlapColour, 2));
        painter.drawRect(inner.adjusted(1, 1, -1, -1));
    }
    if (c.room != RoomChannel::None)
        painter.fillRect(QRect(inner.left(), inner.bottom() - 3, inner.width(), 4), RoomColour);
    if (c.start) {
        // A fixture begins here: a dark bar on its left edge and its number.
        painter.fillRect(QRect(inner.left(), inner.top(), 2, inner.height()), Qt::black);
        QFont small = font();
        small.setPixelSize(11);
        small.setBold(true);
        painter.setFont(small);
        painter.setPen(textColourOn(c.colour));
        // The number is shifted right past the 2-pixel start bar, and its colour is picked against
        // the fixture's own colour.
        painter.drawText(inner.adjusted(2, 0, 0, 0), Qt::AlignCenter, QString::number(c.fixture));
    }
}

void AddressMapWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Off the grid, addressAt gives 0 and cell(0) returns entry 0. PatchOverview::update
        // writes only 1..Addresses, so that entry's fixture stays 0 and nothing is emitted.
        const int fixture = overview_.cell(addressAt(event->position().toPoint())).fixture;
        if (fixture > 0)
            emit fixtureClicked(fixture);
    }
    AddressGridWidget::mouseReleaseEvent(event);
}

QString AddressMapWidget::cellTip(int address) const
{
    const AddressCell &c = overview_.cell(address);
    // The tip starts with the address, then adds the fixture, an overlap mark and the room
    // channel's name, each only when it applies.
    QString text = QStringLiteral("地址%1").arg(address);
    if (c.fixture)
        text += QStringLiteral("：灯具%1").arg(c.fixture);
    if (c.overlapped)
        text += QStringLiteral("（重叠）");
    if (c.room != RoomChannel::None)
        text += QStringLiteral("，") + roomChannelName(c.room);
    return text;
}

} // namespace tz58
