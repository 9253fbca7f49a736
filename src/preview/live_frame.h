// LiveFrame: while a program is open in the editor (EditorMode 1), builds the frame of the
// current step from the fixture patch, queues it as command 51, and works out which fixture
// buttons of the editor are shown in bold (those whose levels in the step are not all 0).
#pragma once

#include "preview/editor_mode_access.h"
#include "preview/preview_frame.h"
#include "show/editing_context.h"
#include "show/show_data.h"

#include <array>
#include <functional>
#include <optional>

namespace tz58
{

// The wanted weight of each fixture button 1..56: true bold, false regular, nothing for an
// unpatched fixture, whose button is left as it is.
using FixtureBoldStates = std::array<std::optional<bool>, FixtureCount + 1>;

// The fixture buttons Command灯具 (1..56) of the editor, as far as the live frame touches them.
class FixtureButtonFonts
{
public:
    virtual ~FixtureButtonFonts() = default;
    virtual bool isBold(int fixture) const = 0;
    virtual void setBold(int fixture, bool bold) = 0;
};

class LiveFrame
{
public:
    // Everything given must outlive the live frame.
    LiveFrame(const ShowData &show, const EditingContext &context, const EditorModeAccess &mode,
              PreviewFrame &frame, CommandSink queueCommand);

    // The editor's fixture buttons once the editor window exists; nullptr leaves fonts alone.
    void setButtonFonts(FixtureButtonFonts *fonts) { fonts_ = fonts; }
    // Something that, while it plays (an effect's preview), fills the frame in place of the
    // edited step and returns true; the cycle then sends its frame. Empty: none.
    void setFrameSource(std::function<bool(PreviewFrame &)> source) { source_ = std::move(source); }

    // One live cycle; does nothing unless EditorMode is 1. Builds the frame of (CurrentProgram,
    // CurrentStep) with the higher-numbered fixture winning on shared addresses, sets each
    // patched fixture's button bold or regular (writing the font only when it differs), and
    // queues the masked frame. Fade flags are not applied. True when a frame was queued.
    bool Fun_LiveFrame();

    // The weights wanted by the last cycle that ran.
    const FixtureBoldStates &boldStates() const { return bold_; }

private:
    void buildFrame();

    const ShowData &show_;
    const EditingContext &context_;
    const EditorModeAccess &mode_;
    PreviewFrame &frame_;
    CommandSink queueCommand_;
    FixtureButtonFonts *fonts_ = nullptr;
    std::function<bool(PreviewFrame &)> source_;
    FixtureBoldStates bold_{};
};

} // namespace tz58
