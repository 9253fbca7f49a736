// StepStripWidget: draws the step strip of the program editor (StepStrip) and outlines the
// current step; a click on a column says which step it belongs to, and Ctrl with the wheel over
// the strip asks for a zoom. The strip is drawn once into
// an image; after an update only the columns that changed are drawn again, and a new current
// step repaints just the old and the new column.
#pragma once

#include "pictures/step_strip.h"

#include <QImage>
#include <QWidget>

namespace tz58
{

class StepStripWidget : public QWidget
{
    Q_OBJECT
public:
    // The strip must outlive the widget.
    explicit StepStripWidget(const StepStrip &strip, QWidget *parent = nullptr);

    // Shows what the strip's last update changed, with `currentStep` outlined.
    void apply(const StepStrip::Change &change, int currentStep);
    int currentStep() const { return current_; }
    // The drawn strip, as the widget shows it without the outline.
    const QImage &image() const { return image_; }

signals:
    // A left click on step s's column.
    void stepClicked(int s);
    // Ctrl and the wheel: zoom in (notches > 0) or out, about the point x of the strip.
    void zoomRequested(int notches, int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    void drawAll();
    void drawHeader();
    void drawColumn(int s);

    const StepStrip &strip_;
    QImage image_;
    int current_ = 0;
    // Wheel turns of less than a notch (fine-grained wheels and touchpads), added up.
    int wheelRest_ = 0;
};

} // namespace tz58
