// Access to EditorMode, which decides what the preview cycle sends: nothing (EditorModeOther),
// the live frame of the edited step (EditorModeEditing) or the frames of the run display
// (EditorModeRunning). The editor state (EditorState) owns the value; the
// preview and the run engine read it, and the run engine sets it when a run starts or stops.
#pragma once

#include "show/show_data.h"

namespace tz58
{

// Values of EditorMode.
inline constexpr Integer EditorModeOther = 0;   // a window other than the editor is in front
inline constexpr Integer EditorModeEditing = 1; // the editor is open for a program; live frame on
inline constexpr Integer EditorModeRunning = 2; // the run display is shown

class EditorModeAccess
{
public:
    virtual ~EditorModeAccess() = default;
    virtual int editorMode() const = 0;
    virtual void setEditorMode(int mode) = 0;
};

// EditorModeAccess over a 16-bit cell owned elsewhere (the editor state, or a test).
class EditorModeCell final : public EditorModeAccess
{
public:
    explicit EditorModeCell(Integer &cell) : cell_(cell) {}
    int editorMode() const override { return cell_; }
    void setEditorMode(int mode) override { cell_ = Integer(mode); }

private:
    Integer &cell_;
};

} // namespace tz58
