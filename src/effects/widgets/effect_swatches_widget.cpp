// The preview swatches of the effect window.
#include "effects/widgets/effect_swatches_widget.h"

#include <QPainter>
#include <algorithm>

namespace tz58
{

EffectSwatchesWidget::EffectSwatchesWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(40);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EffectSwatchesWidget::setColours(const std::vector<RgbColour> &colours)
{
    if (colours == colours_)
        return;
    colours_ = colours;
    update();
}

void EffectSwatchesWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(40, 40, 40));
    if (colours_.empty())
        return;
    const int n = int(colours_.size());
    // As many squares to a row as fit, each at most 36 pixels.
    const int side = std::clamp(std::min(width() / n, height()), 6, 36);
    const int perRow = std::max(1, width() / side);
    for (int i = 0; i < n; ++i) {
        const QRect cell((i % perRow) * side, (i / perRow) * side, side, side);
        const RgbColour &c = colours_[std::size_t(i)];
        painter.fillRect(cell.adjusted(1, 1, -1, -1), QColor(c.red, c.green, c.blue));
    }
}

} // namespace tz58
