// Access to EditorMode, which decides what the preview cycle sends: nothing (EditorModeOther),
// the live frame of the edited step (EditorModeEditing) or the frames of the run display
// (EditorModeRunning). The editor state owns the value; the
// preview and the run engine read it, and the run engine sets it when a run starts or stops.
#pragma once

#include "editor/editor_state.h"
#include "show/show_data.h"

namespace tz58
{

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
