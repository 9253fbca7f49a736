// EffectSwatchesWidget: the preview of the effect window, one square of colour per ticked
// fixture in room order, as the effect plays.
#pragma once

#include "editor/fader_box_texts.h"

#include <QWidget>
#include <vector>

namespace tz58
{

class EffectSwatchesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EffectSwatchesWidget(QWidget *parent = nullptr);

    // Repaints only when a colour changed.
    void setColours(const std::vector<RgbColour> &colours);
    const std::vector<RgbColour> &colours() const { return colours_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<RgbColour> colours_;
};

} // namespace tz58
