// The download window's picture box.
#include "app/progress_picture_widget.h"

#include <QPainter>
#include <algorithm>

namespace tz58
{

namespace
{
const QColor BarColour(0, 255, 0);
constexpr int BarPenWidth = 2;
} // namespace

ProgressPictureWidget::ProgressPictureWidget(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers the widget with the image, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressPictureWidget::clearPicture()
{
    picture_.fill(Qt::white);
    update();
}

void ProgressPictureWidget::drawColumns(ProgressTrack::Span span)
{
    // Nothing is drawn for an empty span or before the first resize has sized the picture.
    if (span.empty() || picture_.isNull())
        return;
    QPainter painter(&picture_);
    painter.setPen(QPen(BarColour, BarPenWidth, Qt::SolidLine, Qt::FlatCap));
    // The span is clamped to the box. For example, span 95..130 in a box 120 wide draws x from 95
    // to 120.
    const qint64 last = std::min<qint64>(span.last, picture_.width());
    for (qint64 x = std::max<qint64>(span.first, 0); x <= last; ++x)
        painter.drawLine(QPointF(double(x), 0.0), QPointF(double(x), double(picture_.height())));
    update();
}

void ProgressPictureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Makes a white image of the new size and copies the old drawing to its top left. Shrinking crops
// the bar; growing leaves white to the right and below. The track's mark is left unchanged.
void ProgressPictureWidget::resizeEvent(QResizeEvent *)
{
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (!picture_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture_);
    }
    picture_ = resized;
}

} // namespace tz58
