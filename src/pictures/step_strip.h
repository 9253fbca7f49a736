// StepStrip: the logic of the step strip of the program editor. It lays out one column per
// step of the open program, its width proportional to the step's duration at the strip's zoom
// (short steps get a minimum width), with a row per patched fixture holding
// that fixture's colour in the step, finds the step under a point, and tells after each update
// what changed, so the widget redraws only those columns. Geometry is in device-independent
// pixels.
#pragma once

#include "pictures/fixture_colour.h"
#include "show/show_data.h"

#include <QRect>
#include <iterator>
#include <vector>

namespace tz58
{

class StepStrip
{
public:
    // The band of step numbers above the rows, and the height the rows share.
    static constexpr int HeaderHeight = 14;
    static constexpr int RowsHeight = 112;
    static constexpr int Height = HeaderHeight + RowsHeight;
    static constexpr int MinRowHeight = 2;
    static constexpr int MaxRowHeight = 24;
    // The narrowest column: one colour pixel column would hide the step.
    static constexpr int MinColumnWidth = 8;
    // The zoom levels, in pixels per 10 seconds, and the one the strip starts at (12 pixels per
    // second, so that a 1-second step is 12 pixels wide and a 25-second step 300).
    static constexpr int Scales[] = {10, 15, 20, 30, 40, 60, 80, 120, 160, 240, 320, 480};
    static constexpr int ScaleCount = int(std::size(Scales));
    static constexpr int DefaultZoom = 7;
    // The strip is drawn into one image; a zoom that would make it wider draws it at the largest
    // zoom level that keeps it this wide or less.
    static constexpr int MaxWidth = 32000;
    // The longest a step can last, in tenths of a second; a longer value (damaged data) is drawn
    // as this.
    static constexpr int MaxDuration = 250;

    // A step's column width at `pixelsPer10s`: proportional to its duration (in tenths of a
    // second), at least MinColumnWidth.
    static int columnWidth(int duration, int pixelsPer10s = Scales[DefaultZoom]);

    // Zooms in (notches > 0) or out by that many levels; false when the level stays as it was.
    // The next update lays the strip out at the new level.
    bool zoom(int notches);
    int zoomLevel() const { return zoom_; }
    // The scale the columns are laid out at (pixels per 10 seconds): the zoom level's, or less
    // when the strip would be wider than MaxWidth.
    int scale() const { return scale_; }

    // What an update changed.
    struct Change {
        bool layout = false;    // columns or rows: everything is drawn anew
        std::vector<int> steps; // otherwise the steps whose colours changed
        bool any() const { return layout || !steps.empty(); }
    };

    // Reads program p's steps, durations and colours (the fixtures' remarks too) and says what
    // differs from the last update. A program outside 1..130 shows no steps.
    Change update(const ShowData &show, int program);

    int program() const { return program_; }
    int stepCount() const { return int(lefts_.size()); }
    // Total width of all columns.
    int width() const { return width_; }
    // The patched fixtures, one row each, top to bottom.
    const std::vector<int> &rows() const { return rows_; }
    int rowHeight() const { return rowHeight_; }

    // Column of step s (1..stepCount()), the whole strip height; empty for other steps.
    QRect columnRect(int s) const;
    // Cell of step s and row r (0-based) within the rows band.
    QRect cellRect(int s, int r) const;
    // Colour of step s in row r.
    RgbColour colour(int s, int r) const;
    // Duration of step s as the program holds it.
    int duration(int s) const;

    // The step whose column holds x; 0 when none does.
    int stepAt(int x) const;

private:
    FixtureColours colours_;
    int program_ = 0;
    int zoom_ = DefaultZoom;
    int scale_ = Scales[DefaultZoom];
    std::vector<int> rows_;
    int rowHeight_ = MaxRowHeight;
    std::vector<int> lefts_;       // step s at lefts_[s - 1]
    std::vector<int> durations_;   // step s at durations_[s - 1]
    std::vector<RgbColour> cells_; // step-major: step s, row r at (s - 1) * rows + r
    int width_ = 0;
};

} // namespace tz58
