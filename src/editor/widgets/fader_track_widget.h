// FaderTrackWidget: one fader track Picture推杆 (i) of the editor's fader bank, 405 × 3000 twips.
// It paints the track and, where FaderKnobs keeps knob i, the knob (400 × 300 twips) with the
// fader number in red, all drawn in code, and reports the mouse on the track in twips. The
// editor's logic decides what a press, a drag and a release do.
#pragma once

#include "editor/fader_knobs.h"
#include "ui/twips.h"

#include <QWidget>

namespace tz58
{

class FaderTrackWidget : public QWidget
{
    Q_OBJECT
public:
    // `knobs` must outlive the widget; `index` is the fader number 1..20.
    FaderTrackWidget(int index, const FaderKnobs &knobs, QWidget *parent = nullptr);

    int index() const { return index_; }
    // Repaints when the knob has moved since the last paint.
    void syncKnob();

    QSize sizeHint() const override;

signals:
    // Positions are twips from the top of the track.
    void pressed(int index, Qt::MouseButton button, float yTwips);
    void moved(int index, float yTwips);
    void released(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static float twips(double pixels) { return float(pixels * TwipsPerPixel); }

    int index_;
    const FaderKnobs &knobs_;
    float paintedTop_ = -1;
};

} // namespace tz58
