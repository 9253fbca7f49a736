// FixtureColourRow: a row of colour swatches, one per patched fixture with its number beneath,
// as the run window shows the fixtures' colours in the frame being sent. Only swatches whose
// colour changed are repainted.
#pragma once

#include "editor/fader_box_texts.h"
#include "show/show_data.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

namespace tz58
{

using FixtureColourSet = std::array<std::optional<RgbColour>, FixtureCount + 1>;

class FixtureColourRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 34;

    explicit FixtureColourRow(int width, QWidget *parent = nullptr);

    // Fixture f's colour at index f, nothing for an unpatched fixture.
    void setColours(const FixtureColourSet &colours);
    const FixtureColourSet &colours() const { return colours_; }
    // The fixtures shown, left to right.
    const std::vector<int> &fixtures() const { return fixtures_; }
    // The swatch of the n-th fixture shown (0-based).
    QRect swatchRect(int n) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect cellRect(int n) const;

    FixtureColourSet colours_{};
    std::vector<int> fixtures_;
    int cellWidth_ = 0;
};

} // namespace tz58
