// The XY pad: painting and mouse.
#include "editor/widgets/xy_pad_widget.h"

#include "ui/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace tz58
{

namespace
{
QColor qColour(const RgbColour &c)
{
    return {c.red, c.green, c.blue};
}
// Pixels per twip, turning a drawing's twips into widget pixels.
constexpr double Scale = 1.0 / TwipsPerPixel;
} // namespace

XYPadWidget::XYPadWidget(const XYPad &pad, QWidget *parent) : QWidget(parent), pad_(pad)
{
    setObjectName(QStringLiteral("Framexy"));
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pad follows the pointer also while no button is held.
    setMouseTracking(true);
    syncSize();
}

void XYPadWidget::syncSize()
{
    // The pad is square: its side in twips becomes both width and height in pixels. The resize
    // runs only on a change, the repaint always.
    const int side = twipsToPixels(pad_.size());
    if (size() != QSize(side, side))
        resize(side, side);
    update();
}

void XYPadWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), qColour(XYPad::BackColour));
    const auto &drawing = pad_.lastDrawing();
    // Until the logic has made a drawing, only the back colour shows.
    if (!drawing)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    // Shapes are painted in order, so later ones lie over earlier ones.
    for (const PadShape &shape : drawing->shapes) {
        QPen pen(qColour(shape.colour));
        pen.setWidth(shape.lineWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF at = shape.at * Scale;
        switch (shape.kind) {
        case PadShape::Kind::Text:
            painter.drawText(QRectF(at, QSizeF(width(), 16)), Qt::AlignLeft | Qt::AlignTop, shape.text);
            break;
        case PadShape::Kind::Line:
            painter.drawLine(at, shape.to * Scale);
            break;
        case PadShape::Kind::Circle:
            painter.drawEllipse(at, shape.radius * Scale, shape.radius * Scale);
            break;
        }
    }
}

void XYPadWidget::mousePressEvent(QMouseEvent *)
{
    emit pressed();
}

void XYPadWidget::mouseReleaseEvent(QMouseEvent *)
{
    emit released();
}

void XYPadWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Positions go out in twips; while a button is held they can lie outside the pad, and
    // positionToLevel clamps them.
    const QPointF at = event->position() * TwipsPerPixel;
    emit moved(at.x(), at.y());
}

void XYPadWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked();
}

} // namespace tz58
