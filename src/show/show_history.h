// ShowHistory: the undo history of the show. Each user action becomes one step of a QUndoStack:
// whoever knows that an action has ended (the tool's input watch, the scene window's press
// timer) calls commit(), and the recorder finds what the show went through since the last
// commit. Steps keep only the cells that changed; the history keeps at least StepLimit of them
// within MemoryLimit. It also keeps the show's document state: a step makes the show modified,
// undoing back to the stored state makes it unmodified again, and a load starts a new history.
#pragma once

#include "show/editing_context.h"
#include "show/show_edit_recorder.h"

#include <QObject>
#include <QUndoStack>
#include <cstddef>

namespace tz58
{

class ShowDocument;

class ShowHistory final : public QObject
{
    Q_OBJECT
public:
    static constexpr int StepLimit = 100;
    static constexpr std::size_t MemoryLimit = std::size_t(64) << 20;
    // A step above this size is not kept (the history starts again), so that StepLimit steps
    // always fit in MemoryLimit. The largest edit of one program, every level and fade cell
    // of it changed to new byte values, takes about 1 MB unpacked before and after, less
    // packed; deleting all 200 steps of a full program takes about a quarter of this.
    static constexpr std::size_t StepMemoryLimit = MemoryLimit / StepLimit;

    // Everything given must outlive the history. The history begins with the show as it is.
    ShowHistory(ShowData &show, EditingContext &context, ShowDocument &document, QObject *parent = nullptr);
    ~ShowHistory() override;

    // Ends the action under way: what the show went through since the last commit becomes one
    // step. A step whose `mergeKey` (not null) equals that of the step just made, with nothing
    // between them, joins it, so that the keys typed into one box undo together.
    void commit(const void *mergeKey = nullptr);

    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    // Ends the action under way, then puts the show back as it was before the last step (or
    // after the next one), brings the editor back to the step it was on, and says restored().
    void undo();
    void redo();

    // The show as it is now begins a new history, counted as modified or not.
    void restart(bool modified = false);

    int steps() const { return stack_.count(); }
    // Memory the steps hold, in bytes.
    std::size_t bytes() const;
    // Changes whenever the show moves in the history (a step made, joined, undone or redone, or
    // a new history): equal revisions mean the show has not changed in between.
    quint64 revision() const { return revision_; }

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    // An undo or redo changed cells of these areas (ShowEdit::Area flags): the windows show the
    // show anew. Whatever they write meanwhile belongs to no step.
    void restored(unsigned areas);

private:
    class Step;

    void stepped(unsigned areas);

    ShowData &show_;
    EditingContext &context_;
    ShowDocument &document_;
    ShowEditRecorder recorder_;
    QUndoStack stack_;
    // Where the editor stood when the last action ended.
    EditingContext contextAtCommit_;
    // The step that the next step with the same key may join, and that key.
    const Step *openStep_ = nullptr;
    const void *openKey_ = nullptr;
    // What the last push did with a step that was to join another.
    enum class Join { None, Kept, Cancelled };
    Join join_ = Join::None;
    quint64 revision_ = 0;
};

} // namespace tz58
