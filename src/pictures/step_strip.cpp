// The step strip's layout, colours and change tracking.
#include "pictures/step_strip.h"

#include <algorithm>

namespace tz58
{

int StepStrip::columnWidth(int duration, int pixelsPer10s)
{
    // The duration is in tenths of a second and the scale in pixels per 10 seconds, so pixels =
    // tenths * scale / 100, rounded to nearest by the +50. At 120, 10 tenths gives (1200 + 50) /
    // 100 = 12, while 3 tenths gives 4 and is raised to MinColumnWidth, 8.
    const int tenths = std::clamp(duration, 0, MaxDuration);
    return std::max(MinColumnWidth, (tenths * pixelsPer10s + 50) / 100);
}

bool StepStrip::zoom(int notches)
{
    // The level is clamped to the Scales range. At level 11, zooming in by 3 stays at 11 and
    // returns false.
    const int level = std::clamp(zoom_ + notches, 0, ScaleCount - 1);
    if (level == zoom_)
        return false;
    zoom_ = level;
    return true;
}

StepStrip::Change StepStrip::update(const ShowData &show, int program)
{
    Change change;
    // Rows are rebuilt only when the colour helper reports a patch change. Otherwise rows stays
    // empty and rowsChanged is false, so rows_ is kept.
    const bool patchChanged = colours_.sync(show).any();
    const bool known = program >= 1 && program <= ProgramCount;
    const int count = known ? std::clamp<int>(show.ProgramStepCount[program], 0, MaxStepsPerProgram) : 0;

    std::vector<int> rows;
    if (patchChanged) {
        for (int f = 1; f <= FixtureCount; ++f)
            if (colours_.roles(f).channelCount() > 0)
                rows.push_back(f);
    }
    // A remark changes colours only; a fixture patched or unpatched changes the rows.
    const bool rowsChanged = patchChanged && rows != rows_;
    // The largest scale up to the zoom level's that keeps the strip within MaxWidth.
    const auto widthAt = [&](int scale) {
        long long total = 0;
        for (int s = 1; s <= count; ++s)
            total += columnWidth(show.StepDuration[program][s], scale);
        return total;
    };
    // The level steps down from the zoom level until the total width fits, and level 0 is used
    // even if the strip is still too wide. For example, 100 steps of 250 tenths are 400 px each at
    // 160, which is 40000 > 32000, so level 7 is used (120, 30000 px).
    int level = zoom_;
    while (level > 0 && widthAt(Scales[level]) > MaxWidth)
        --level;
    const int scale = Scales[level];
    if (rowsChanged || program != program_ || count != stepCount() || scale != scale_)
        change.layout = true;
    // A changed duration forces a new layout only when it changes a column's width at the chosen
    // scale. At 10 px per 10 s, 10 and 11 tenths both round to 1 and clamp to 8, so neither
    // triggers one.
    for (int s = 1; s <= count && !change.layout; ++s)
        if (columnWidth(show.StepDuration[program][s], scale) !=
            columnWidth(durations_[std::size_t(s - 1)], scale))
            change.layout = true;

    if (change.layout) {
        program_ = program;
        scale_ = scale;
        if (rowsChanged)
            rows_ = std::move(rows);
        const int n = int(rows_.size());
        // The rows share RowsHeight, kept within MinRowHeight..MaxRowHeight. Eight rows get 112 /
        // 8 = 14 each; two rows get 56, capped to 24.
        rowHeight_ = n == 0 ? MaxRowHeight : std::clamp(RowsHeight / n, MinRowHeight, MaxRowHeight);
        lefts_.resize(std::size_t(count));
        durations_.resize(std::size_t(count));
        width_ = 0;
        for (int s = 1; s <= count; ++s) {
            lefts_[std::size_t(s - 1)] = width_;
            durations_[std::size_t(s - 1)] = show.StepDuration[program][s];
            width_ += columnWidth(durations_[std::size_t(s - 1)], scale_);
        }
        // Zeroed cells make the colour pass below treat every cell as changed, so all of them are
        // filled.
        cells_.assign(std::size_t(count) * rows_.size(), RgbColour{});
    }

    const std::size_t n = rows_.size();
    for (int s = 1; s <= count; ++s) {
        // Durations are stored even without a new layout, so duration() reports the exact held
        // value. lefts_ stays valid because no column width changed.
        durations_[std::size_t(s - 1)] = show.StepDuration[program][s];
        bool changed = false;
        RgbColour *cells = cells_.data() + std::size_t(s - 1) * n;
        for (std::size_t r = 0; r < n; ++r) {
            const RgbColour c = colours_.stepColour(show, program, rows_[r], s).value_or(RgbColour{});
            if (!(c == cells[r])) {
                cells[r] = c;
                changed = true;
            }
        }
        // After a layout every column is redrawn anyway, so steps is left empty.
        if (changed && !change.layout)
            change.steps.push_back(s);
    }
    return change;
}

QRect StepStrip::columnRect(int s) const
{
    if (s < 1 || s > stepCount())
        return {};
    return {lefts_[std::size_t(s - 1)], 0, columnWidth(durations_[std::size_t(s - 1)], scale_), Height};
}

QRect StepStrip::cellRect(int s, int r) const
{
    const QRect column = columnRect(s);
    if (column.isEmpty() || r < 0 || r >= int(rows_.size()))
        return {};
    return {column.left(), HeaderHeight + r * rowHeight_, column.width(), rowHeight_};
}

RgbColour StepStrip::colour(int s, int r) const
{
    if (s < 1 || s > stepCount() || r < 0 || r >= int(rows_.size()))
        return {};
    return cells_[std::size_t(s - 1) * rows_.size() + std::size_t(r)];
}

int StepStrip::duration(int s) const
{
    return s >= 1 && s <= stepCount() ? durations_[std::size_t(s - 1)] : 0;
}

int StepStrip::stepAt(int x) const
{
    if (x < 0 || x >= width_)
        return 0;
    // This finds the first left edge past x; its 0-based index is the 1-based step holding x. With
    // lefts {0, 12, 20}, x = 15 finds 20 at index 2, which is step 2.
    const auto it = std::upper_bound(lefts_.begin(), lefts_.end(), x);
    return int(it - lefts_.begin());
}

} // namespace tz58
