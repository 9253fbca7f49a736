// The show's undo history.
#include "show/show_history.h"

#include "show/show_document.h"

#include <algorithm>

namespace tz58
{

// One step: the edit, and where the editor stood before and after it.
class ShowHistory::Step final : public QUndoCommand
{
public:
    Step(ShowHistory &history, ShowEdit edit, const EditingContext &before, const EditingContext &after)
        : history_(history), edit_(std::move(edit)), before_(before), after_(after)
    {
    }

    // Steps may join (see ShowHistory::commit); mergeWith decides which.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *later = static_cast<const Step *>(other);
        if (later->joins_ != this)
            return false;
        edit_.absorb(later->edit_);
        after_ = later->after_;
        // Changes that cancel out leave no step; the stack then removes this one.
        setObsolete(edit_.isEmpty());
        history_.join_ = isObsolete() ? Join::Cancelled : Join::Kept;
        return true;
    }

    // The stack redoes a step when it is pushed; the show already holds it then.
    void redo() override
    {
        if (!pushed_) {
            pushed_ = true;
            return;
        }
        edit_.redo(history_.show_);
        goTo(after_);
    }
    void undo() override
    {
        edit_.undo(history_.show_);
        goTo(before_);
    }

    const ShowEdit &edit() const { return edit_; }
    void setJoins(const Step *step) { joins_ = step; }

private:
    // The editor goes back to the step it was on, while it shows the same program.
    void goTo(const EditingContext &where)
    {
        EditingContext &context = history_.context_;
        if (context.CurrentProgram == where.CurrentProgram)
            context.CurrentStep = where.CurrentStep;
    }

    ShowHistory &history_;
    ShowEdit edit_;
    EditingContext before_;
    EditingContext after_;
    const Step *joins_ = nullptr;
    bool pushed_ = false;
};

ShowHistory::ShowHistory(ShowData &show, EditingContext &context, ShowDocument &document, QObject *parent)
    : QObject(parent), show_(show), context_(context), document_(document), recorder_(show),
      contextAtCommit_(context)
{
    stack_.setUndoLimit(StepLimit);
    connect(&stack_, &QUndoStack::canUndoChanged, this, &ShowHistory::canUndoChanged);
    connect(&stack_, &QUndoStack::canRedoChanged, this, &ShowHistory::canRedoChanged);
    connect(&stack_, &QUndoStack::cleanChanged, &document_,
            [this](bool clean) { document_.setModified(!clean); });
    connect(&document_, &ShowDocument::stored, this, [this] {
        commit();
        stack_.setClean();
    });
    connect(&document_, &ShowDocument::replaced, this, &ShowHistory::restart);
    document_.setEditFlush([this] { commit(); });
}

ShowHistory::~ShowHistory()
{
    document_.setEditFlush({});
}

void ShowHistory::commit(const void *mergeKey)
{
    ShowEditRecorder::Taken taken = recorder_.take();
    if (!taken.complete || taken.edit.bytes() > StepMemoryLimit) {
        restart(true);
        return;
    }
    const EditingContext before = contextAtCommit_;
    contextAtCommit_ = context_;
    if (taken.edit.isEmpty()) {
        openStep_ = nullptr;
        return;
    }
    auto *step = new Step(*this, std::move(taken.edit), before, context_);
    const Step *open = openStep_;
    if (mergeKey && mergeKey == openKey_ && open && stack_.index() > 0 &&
        stack_.command(stack_.index() - 1) == open)
        step->setJoins(open);
    join_ = Join::None;
    stack_.push(step); // deletes `step` when it joined
    // The stack refuses to join a step to the stored state; a join that cancelled out removed
    // the step it joined.
    const Step *top = join_ == Join::None ? step : join_ == Join::Kept ? open : nullptr;
    openStep_ = mergeKey ? top : nullptr;
    openKey_ = mergeKey;
    ++revision_;
}

void ShowHistory::stepped(unsigned areas)
{
    openStep_ = nullptr;
    ++revision_;
    emit restored(areas);
    // What the windows wrote while showing the show again belongs to no step.
    recorder_.restart();
    contextAtCommit_ = context_;
}

void ShowHistory::undo()
{
    commit();
    if (!stack_.canUndo())
        return;
    const auto *step = static_cast<const Step *>(stack_.command(stack_.index() - 1));
    const unsigned areas = step->edit().areas;
    stack_.undo();
    stepped(areas);
}

void ShowHistory::redo()
{
    commit();
    if (!stack_.canRedo())
        return;
    const auto *step = static_cast<const Step *>(stack_.command(stack_.index()));
    const unsigned areas = step->edit().areas;
    stack_.redo();
    stepped(areas);
}

void ShowHistory::restart(bool modified)
{
    stack_.clear();
    if (modified)
        stack_.resetClean();
    recorder_.restart();
    contextAtCommit_ = context_;
    openStep_ = nullptr;
    ++revision_;
}

std::size_t ShowHistory::bytes() const
{
    std::size_t total = 0;
    for (int i = 0; i < stack_.count(); ++i)
        total += sizeof(Step) + static_cast<const Step *>(stack_.command(i))->edit().bytes();
    return total;
}

} // namespace tz58
