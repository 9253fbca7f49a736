// FaderKnobs: the knobs of the 20 fader tracks and the mouse handling that drags them. A track is
// 405 x 3000 twips; the knob, 400 x 300 twips, sits at x = 0 with its top between 0 (level 255)
// and track height - 300 (level 0). All positions are twips from the top of the track; the
// widget converts its pixels (15 twips each) and paints the knob where knobTop() says.
#pragma once

#include "show/show_data.h"

#include <Qt>
#include <array>
#include <cstdint>

namespace tz58
{

struct FaderGeometry {
    static constexpr int Count = ChannelsPerFixture;
    static constexpr int TrackWidth = 405;
    static constexpr int TrackHeight = 3000;
    static constexpr int KnobWidth = 400;
    static constexpr int KnobHeight = 300;
    // A pointer this close to the bottom end puts the knob at the bottom, and a press beside the
    // knob centres it on the pointer (half the knob's height).
    static constexpr int EndMargin = 150;
    // Origin of the fader number drawn on the knob, relative to the knob's top-left corner.
    static constexpr int NumberX = 60;
    static constexpr int NumberDy = 80;
    static constexpr std::uint32_t NumberColour = 0xFF0000; // red, 0xRRGGBB
    static constexpr int MaxLevel = 255;
};

class FaderKnobs
{
public:
    // `trackHeight` in twips: the height of the track the widget actually has.
    explicit FaderKnobs(float trackHeight = FaderGeometry::TrackHeight);

    float trackHeight() const { return height_; }
    // Top of knob i (1..20) in twips; 0 for any other i.
    float knobTop(int i) const { return valid(i) ? KnobTop[std::size_t(i)] : 0.0f; }
    // The fader being dragged, 0 when none.
    int dragFader() const { return DragFader; }

    // Puts knob i with its top at y (the widget repaints track i).
    void Fun_DrawKnob(int i, float y);
    // Puts knob i where `level` belongs; a level outside 0..255 changes nothing.
    void Fun_SetKnobValue(int i, double level);
    // The level knob i stands for, 0..255: the level whose place is at or just below the knob.
    int Fun_KnobValue(int i) const;

    enum class Press {
        None,      // not a button the tracks react to
        Grabbed,   // left press on the knob: a drag starts, the knob stays
        Moved,     // left press beside the knob: a drag starts and the knob moved at once
        PasteValue // right press: value box i is to receive the value clipboard
    };
    Press Fun_KnobPress(int i, Qt::MouseButton button, float y);
    // Moves knob i for a pointer at y while a drag is under way; returns false (and changes
    // nothing) when no drag is. After true, the level is Fun_KnobValue(i).
    bool Fun_KnobDrag(int i, float y);
    // Ends the drag.
    void Fun_KnobRelease(int i);

private:
    static bool valid(int i) { return i >= 1 && i <= FaderGeometry::Count; }
    float bottom() const { return height_ - FaderGeometry::KnobHeight; }
    void dragTo(int i, float y);

    float height_;
    std::array<float, FaderGeometry::Count + 1> KnobTop{};
    int DragFader = 0;
    // Pointer and knob top at the last press on a knob; a press beside the knob and every move
    // measure from them.
    float GrabY = 0;
    float GrabKnobTop = 0;
};

} // namespace tz58
