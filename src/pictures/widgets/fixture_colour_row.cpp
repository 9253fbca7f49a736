// The row of fixture colour swatches.
#include "pictures/widgets/fixture_colour_row.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tz58
{

namespace
{
constexpr int MaxCellWidth = 40;
constexpr int SwatchHeight = 20;
} // namespace

FixtureColourRow::FixtureColourRow(int width, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FixtureColourRow"));
    setFixedSize(width, Height);
}

QRect FixtureColourRow::cellRect(int n) const
{
    // n is the 0-based position in fixtures_, and cells are laid left to right, cellWidth_ apart.
    return {n * cellWidth_, 0, cellWidth_, Height};
}

QRect FixtureColourRow::swatchRect(int n) const
{
    // The bottom moves up by Height - SwatchHeight, leaving a swatch SwatchHeight - 1 tall and 2
    // pixels narrower than the cell, with the number's band below it.
    return cellRect(n).adjusted(1, 1, -1, SwatchHeight - Height);
}

void FixtureColourRow::setColours(const FixtureColourSet &colours)
{
    std::vector<int> fixtures;
    // Fixtures with a value form the row, in fixture order.
    for (int f = 1; f <= FixtureCount; ++f)
        if (colours[std::size_t(f)])
            fixtures.push_back(f);
    if (fixtures != fixtures_) {
        fixtures_ = std::move(fixtures);
        // Cells share the fixed width up to MaxCellWidth. 600 pixels for 20 fixtures gives 30
        // each; for 10 fixtures it gives 60, capped to 40.
        cellWidth_ = fixtures_.empty() ? 0 : std::min(MaxCellWidth, width() / int(fixtures_.size()));
        colours_ = colours;
        // A new fixture list moves every cell, so the whole row is repainted.
        update();
        return;
    }
    for (std::size_t n = 0; n < fixtures_.size(); ++n) {
        const auto f = std::size_t(fixtures_[n]);
        // With the same fixtures, only swatches whose colour changed are stored and repainted.
        if (colours[f] != colours_[f]) {
            colours_[f] = colours[f];
            update(swatchRect(int(n)));
        }
    }
}

void FixtureColourRow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().window());
    QFont small = font();
    // The number's font fills the band under the swatch, less 3 pixels.
    small.setPixelSize(Height - SwatchHeight - 3);
    painter.setFont(small);
    for (std::size_t n = 0; n < fixtures_.size(); ++n) {
        const QRect cell = cellRect(int(n));
        if (!cell.intersects(area))
            continue;
        const RgbColour c = colours_[std::size_t(fixtures_[n])].value_or(RgbColour{});
        const QRect swatch = swatchRect(int(n));
        painter.fillRect(swatch, QColor(c.red, c.green, c.blue));
        painter.setPen(QColor(64, 64, 64));
        // The outline is shrunk by one so the one-pixel pen stays within the swatch.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        painter.setPen(palette().windowText().color());
        painter.drawText(QRect(cell.left(), SwatchHeight, cell.width(), Height - SwatchHeight),
                         Qt::AlignCenter, QString::number(fixtures_[n]));
    }
}

} // namespace tz58
