// The fader track: painting and mouse.
#include "editor/widgets/fader_track_widget.h"

#include "ui/widget_kit.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace tz58
{

namespace
{
// Converts twips to pixels, since the knob geometry is given in twips.
constexpr double Scale = 1.0 / TwipsPerPixel;
// The groove the knob runs in, centred on the track, in twips.
constexpr double GrooveWidth = 75;
// Scale marks every 51 levels (0, 51, ..., 255).
constexpr int MarkLevels = 51;
} // namespace

FaderTrackWidget::FaderTrackWidget(int index, const FaderKnobs &knobs, QWidget *parent)
    : QWidget(parent), index_(index), knobs_(knobs)
{
    setObjectName(QStringLiteral("Picture推杆_%1").arg(index));
    // paintEvent fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

QSize FaderTrackWidget::sizeHint() const
{
    // Both dimensions are twips values rounded to whole pixels.
    return {qRound(FaderGeometry::TrackWidth * Scale), qRound(knobs_.trackHeight() * Scale)};
}

void FaderTrackWidget::syncKnob()
{
    // paintEvent records the knob top it drew in paintedTop_, so the track repaints only when the
    // knob has moved since then.
    if (knobs_.knobTop(index_) != paintedTop_)
        update();
}

void FaderTrackWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(212, 208, 200));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));

    // Everything below is laid out in twips, as the geometry of the knobs is.
    painter.save();
    painter.scale(Scale, Scale);
    const double height = knobs_.trackHeight();
    // Scale marks run from y = half for level 255 down to half + travel for level 0. For example,
    // level 51 sits at half + travel × 204/255, which is 0.8 of the travel.
    const double travel = height - FaderGeometry::KnobHeight;
    const double centreX = FaderGeometry::TrackWidth / 2.0;
    const double half = FaderGeometry::KnobHeight / 2.0;
    QPen mark(QColor(96, 96, 96));
    // A cosmetic pen stays one pixel wide despite the twips scaling.
    mark.setCosmetic(true);
    painter.setPen(mark);
    // Draws six marks (0, 51, …, 255), with a pair on each side of the groove.
    for (int level = 0; level <= FaderGeometry::MaxLevel; level += MarkLevels) {
        const double y = half + travel * (FaderGeometry::MaxLevel - level) / FaderGeometry::MaxLevel;
        painter.drawLine(QPointF(30, y), QPointF(110, y));
        painter.drawLine(QPointF(FaderGeometry::TrackWidth - 110, y),
                         QPointF(FaderGeometry::TrackWidth - 30, y));
    }
    painter.setBrush(QColor(40, 40, 40));
    // The groove reaches 30 twips beyond the top and bottom mark.
    painter.drawRect(QRectF(centreX - GrooveWidth / 2, half - 30, GrooveWidth, travel + 60));

    const float top = knobs_.knobTop(index_);
    const QRectF knob(0, top, FaderGeometry::KnobWidth, FaderGeometry::KnobHeight);
    QLinearGradient body(knob.topLeft(), knob.bottomLeft());
    body.setColorAt(0, QColor(245, 245, 245));
    body.setColorAt(0.5, QColor(170, 170, 170));
    body.setColorAt(1, QColor(110, 110, 110));
    QPen edge(QColor(50, 50, 50));
    edge.setCosmetic(true);
    painter.setPen(edge);
    painter.setBrush(body);
    painter.drawRect(knob);
    // Restoring the painter here keeps the number's font from being scaled by the twips transform.
    painter.restore();

    // The number keeps its pixel size: text origin 60 twips right of and 80 below the knob's top.
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colourFromRgb(FaderGeometry::NumberColour));
    // Because the painter is back in pixels, the twips position is converted by hand.
    const QPointF origin(FaderGeometry::NumberX * Scale, (top + FaderGeometry::NumberDy) * Scale);
    painter.drawText(QRectF(origin, QSizeF(width() - origin.x(), 14)), Qt::AlignLeft | Qt::AlignTop,
                     QString::number(index_));
    // syncKnob compares against this value to decide whether a repaint is needed.
    paintedTop_ = top;
}

void FaderTrackWidget::mousePressEvent(QMouseEvent *event)
{
    // The y position is converted to twips, and the button is passed on so the controller can tell
    // the buttons apart.
    emit pressed(index_, event->button(), twips(event->position().y()));
}

void FaderTrackWidget::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(index_, twips(event->position().y()));
}

void FaderTrackWidget::mouseReleaseEvent(QMouseEvent *)
{
    // The release carries only the track index, with no position.
    emit released(index_);
}

} // namespace tz58
