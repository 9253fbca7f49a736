// The step strip widget.
#include "pictures/widgets/step_strip_widget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace tz58
{

namespace
{
// Fill of the header band, and of any widget area wider than the image.
const QRgb HeaderBack = qRgb(236, 236, 236);
const QRgb HeaderText = qRgb(40, 40, 40);
const QRgb Separator = qRgb(96, 96, 96);
// Below the fixtures' rows, where no fixture is.
const QRgb Unused = qRgb(200, 200, 200);
// The current step gets a 2-pixel white frame inside a 1-pixel blue edge (see paintEvent).
const QColor Outline(255, 255, 255);
const QColor OutlineEdge(0, 0, 192);
// A step number is written when its column is this wide, or on every tenth step.
constexpr int NumberedWidth = 20;

// Converts the strip's colour to the 32-bit pixel value written straight into the image.
QRgb rgbOf(const RgbColour &c)
{
    return qRgb(c.red, c.green, c.blue);
}
} // namespace

StepStripWidget::StepStripWidget(const StepStrip &strip, QWidget *parent) : QWidget(parent), strip_(strip)
{
    setObjectName(QStringLiteral("StepStrip"));
    // paintEvent covers every pixel of the area it is given, with the image or the header fill. Qt
    // therefore need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starts 1 pixel wide, because the real width is only known after the first layout change
    // reaches apply().
    resize(1, StepStrip::Height);
}

// A layout change redraws and resizes everything; otherwise only the listed steps are redrawn and
// invalidated. Moving the current step invalidates the old and the new column, so the outline
// leaves one and appears on the other.
void StepStripWidget::apply(const StepStrip::Change &change, int currentStep)
{
    if (change.layout) {
        drawAll();
        // At least 1 pixel wide, so the widget never gets an empty width.
        if (size() != QSize(std::max(1, strip_.width()), StepStrip::Height))
            resize(std::max(1, strip_.width()), StepStrip::Height);
        // The full update() below also repaints the outline, so current_ only has to be recorded.
        current_ = currentStep;
        update();
        return;
    }
    for (int s : change.steps) {
        drawColumn(s);
        update(strip_.columnRect(s));
    }
    if (currentStep != current_) {
        update(strip_.columnRect(current_));
        update(strip_.columnRect(currentStep));
        current_ = currentStep;
    }
}

void StepStripWidget::drawAll()
{
    // The image is reallocated only when its size changes; otherwise it is redrawn in place.
    const int width = std::max(1, strip_.width());
    if (image_.size() != QSize(width, StepStrip::Height))
        image_ = QImage(width, StepStrip::Height, QImage::Format_RGB32);
    // The grey remains below the last fixture row, where drawColumn writes nothing.
    image_.fill(QColor(Unused));
    drawHeader();
    for (int s = 1; s <= strip_.stepCount(); ++s)
        drawColumn(s);
}

void StepStripWidget::drawHeader()
{
    QPainter painter(&image_);
    painter.fillRect(QRect(0, 0, image_.width(), StepStrip::HeaderHeight), QColor(HeaderBack));
    QFont small = font();
    small.setPixelSize(StepStrip::HeaderHeight - 3);
    painter.setFont(small);
    painter.setPen(QColor(HeaderText));
    const QFontMetrics metrics(small);
    // freeFrom is the first x at which the next number may start; each drawn number reserves its
    // width plus 3 pixels.
    int freeFrom = 0; // numbers never overlap
    for (int s = 1; s <= strip_.stepCount(); ++s) {
        const QRect column = strip_.columnRect(s);
        // Step 1 and every tenth step are always tried. Other steps are tried only when their
        // column is at least 20 pixels wide: with 12-pixel columns, steps 2 to 9 are skipped.
        if (s != 1 && s % 10 != 0 && column.width() < NumberedWidth)
            continue;
        const QString number = QString::number(s);
        const int textWidth = metrics.horizontalAdvance(number);
        // The text is centred in its column, but it never starts left of the column. With a
        // 10-pixel column and 14-pixel text, left is the column's left edge and the text runs into
        // the next column.
        const int left = column.left() + std::max(0, (column.width() - textWidth) / 2);
        // Such a number would overlap the previous one, so it is skipped rather than drawn over
        // it.
        if (left < freeFrom)
            continue;
        painter.drawText(QRect(left, 0, textWidth + 1, StepStrip::HeaderHeight), Qt::AlignCenter, number);
        freeFrom = left + textWidth + 3;
    }
}

void StepStripWidget::drawColumn(int s)
{
    const QRect column = strip_.columnRect(s);
    // Skips empty columns, drawing before any image exists, and columns past the image's right
    // edge. The last can happen when apply() lists steps before a layout change has widened the
    // image.
    if (column.isEmpty() || image_.isNull() || column.right() >= image_.width())
        return;
    const int rows = int(strip_.rows().size());
    const int rowHeight = strip_.rowHeight();
    const int left = column.left();
    // With a column 1 pixel wide, inner is 0 and only the separator pixel is written.
    const int inner = column.width() - 1; // the last pixel column separates the steps
    for (int r = 0; r < rows; ++r) {
        const QRgb colour = rgbOf(strip_.colour(s, r));
        const int top = StepStrip::HeaderHeight + r * rowHeight;
        // Rows that would pass the image's bottom are cut off there.
        for (int y = top; y < top + rowHeight && y < image_.height(); ++y) {
            // Format_RGB32 stores one QRgb per pixel, so the scan line can be filled as an array
            // of QRgb.
            auto *line = reinterpret_cast<QRgb *>(image_.scanLine(y)) + left;
            std::fill_n(line, inner, colour);
            line[inner] = Separator;
        }
    }
}

void StepStripWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), image_, area);
    // The widget can be wider than the image; that strip is filled instead of being left undrawn.
    const QRect beyond = area.intersected(QRect(image_.width(), 0, width(), height()));
    if (!beyond.isEmpty())
        painter.fillRect(beyond, QColor(HeaderBack));
    const QRect current = strip_.columnRect(current_);
    if (!current.isEmpty() && current.intersects(area)) {
        painter.setPen(QPen(OutlineEdge, 1));
        // Inset by one pixel on the right and bottom, so the 1-pixel pen stays inside the column.
        painter.drawRect(current.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Outline, 2));
        painter.drawRect(current.adjusted(2, 2, -2, -2));
    }
}

void StepStripWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // stepAt() gives a positive number only over a step. Left clicks elsewhere are swallowed
        // without a signal.
        if (const int s = strip_.stepAt(event->position().toPoint().x()); s > 0)
            emit stepClicked(s);
        return;
    }
    QWidget::mousePressEvent(event);
}

void StepStripWidget::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // The scroll area scrolls the strip.
        event->ignore();
        return;
    }
    event->accept();
    // Deltas add up until a whole notch is reached. Three touchpad events of 40 make 120, which is
    // one notch, with 0 left over. A total of -130 gives -1 notch, because the division truncates
    // toward zero, and a rest of -10.
    wheelRest_ += event->angleDelta().y();
    const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        emit zoomRequested(notches, int(event->position().x()));
}

bool StepStripWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int s = strip_.stepAt(help->pos().x());
        if (s > 0)
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("第%1步 %2秒").arg(s).arg(strip_.duration(s) / 10.0, 0, 'f', 1),
                               this, strip_.columnRect(s));
        else
            QToolTip::hideText();
        // Tooltip events are always consumed here; away from any step, the tooltip is hidden.
        return true;
    }
    return QWidget::event(event);
}

} // namespace tz58
