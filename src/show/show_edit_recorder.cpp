// Recording what changed in the show.
#include "show/show_edit_recorder.h"

#include <algorithm>

namespace tz58
{

namespace
{

// Copies a row of cells into `into`.
template <typename T> void copyRow(const CellRow<T> &row, std::vector<T> &into)
{
    // Clearing first leaves the copy exactly row.size() cells long, which changesOf relies on when
    // it indexes the copy with one running number across all spans.
    into.clear();
    into.reserve(row.size());
    for (const std::span<T> &span : row.spans())
        into.insert(into.end(), span.begin(), span.end());
}

// The cells of `row` that differ from `copy`, which then holds the row as it is. Cells that
// belong to no show are followed in the copy but never count as a change.
template <typename T> CellChangeList changesOf(const CellRow<T> &row, std::vector<T> &copy)
{
    using U = std::make_unsigned_t<T>;
    CellChangeList changes;
    std::size_t i = 0;
    for (const std::span<T> &span : row.spans()) {
        for (const T &cell : span) {
            if (cell != copy[i]) {
                // A changed cell that belongs to no show is still written into the copy below, so
                // the next take() does not find it again. Old and new values pass through the
                // unsigned type, so a 16-bit -1 is recorded as 65535 and not sign-extended.
                if (!row.unused(i))
                    changes.push_back({std::uint32_t(i), std::uint32_t(U(copy[i])), std::uint32_t(U(cell))});
                copy[i] = cell;
            }
            ++i;
        }
    }
    // Indices only grow while scanning, so the list is in ascending order; take() relies on
    // front() and back() being the lowest and highest changed cell.
    return changes;
}

// True for a level cell of program p (its index within the program's block) that belongs to no
// show: program, fixture, step or channel 0.
bool unusedLevel(int p, std::size_t i)
{
    constexpr std::size_t channels = LevelTable::Channels + 1;
    constexpr std::size_t steps = LevelTable::Steps + 1;
    // Channel varies fastest, then step, then fixture, each with its own slot 0. For example, i =
    // channels * steps + channels + 1 gives channel 1, step 1 and fixture 1, so that cell is used.
    return p == 0 || i % channels == 0 || (i / channels) % steps == 0 || i / (channels * steps) == 0;
}

} // namespace

// Registers with both level tables, then restart() copies the small tables and empties the
// journal, so recording begins from the show as it is at construction.
ShowEditRecorder::ShowEditRecorder(ShowData &show) : show_(show), cells_(show)
{
    show_.ChannelValue.setWriteObserver(this);
    show_.ChannelFade.setWriteObserver(this);
    restart();
}

ShowEditRecorder::~ShowEditRecorder()
{
    // Without this, the tables would keep calling back into a destroyed recorder.
    show_.ChannelValue.setWriteObserver(nullptr);
    show_.ChannelFade.setWriteObserver(nullptr);
}

void ShowEditRecorder::programAboutToChange(const LevelTable &table, int p)
{
    // Once overflowed, further programs are not copied until rearm(); take() then returns an
    // empty, incomplete edit.
    if (overflowed_)
        return;
    if (p < 0 || journal_.size() >= std::size_t(JournalBlocks)) {
        overflowed_ = true;
        return;
    }
    Block block;
    // The table is told apart by address: anything other than ChannelFade is treated as the value
    // table.
    block.fades = &table == &show_.ChannelFade;
    block.program = p;
    // A spare buffer is reused so that assign() below fills existing capacity instead of
    // allocating a fresh program copy.
    if (!spare_.empty()) {
        block.before = std::move(spare_.back());
        spare_.pop_back();
    }
    const std::int16_t *cells = table.programCells(p);
    block.before.assign(cells, cells + LevelTable::ProgramCells);
    journal_.push_back(std::move(block));
}

void ShowEditRecorder::rearm()
{
    // Moves each block's copy into spare_ rather than freeing it, then rearms both tables so the
    // next write to a program is reported again.
    for (Block &block : journal_)
        spare_.push_back(std::move(block.before));
    journal_.clear();
    overflowed_ = false;
    show_.ChannelValue.rearmWriteObserver();
    show_.ChannelFade.rearmWriteObserver();
}

void ShowEditRecorder::restart()
{
    copyRow(cells_.integers, integers_);
    copyRow(cells_.longs, longs_);
    copyRow(cells_.texts, texts_);
    rearm();
}

ShowEditRecorder::Taken ShowEditRecorder::take()
{
    // Nothing reliable can be recorded, so the copies are retaken and the caller gets complete ==
    // false.
    if (overflowed_) {
        restart();
        return {ShowEdit{}, false};
    }
    Taken taken;
    ShowEdit &edit = taken.edit;

    const CellChangeList integers = changesOf(cells_.integers, integers_);
    if (!integers.empty()) {
        // Because the list is sorted, the first index shows whether any change lies below
        // patchIntegers and the last whether any lies at or above it. Changes at 3 and at
        // patchIntegers + 5 set both Patch and Programs.
        edit.areas |= integers.front().index < cells_.patchIntegers ? ShowEdit::Patch : 0U;
        edit.areas |= integers.back().index >= cells_.patchIntegers ? ShowEdit::Programs : 0U;
    }
    edit.integers = CellChanges(integers);

    const CellChangeList longs = changesOf(cells_.longs, longs_);
    if (!longs.empty()) {
        // The same split applies to longs: below sceneLongs is Scenes, at or above it is Settings.
        edit.areas |= longs.front().index < cells_.sceneLongs ? ShowEdit::Scenes : 0U;
        edit.areas |= longs.back().index >= cells_.sceneLongs ? ShowEdit::Settings : 0U;
    }
    edit.longs = CellChanges(longs);

    std::size_t i = 0;
    for (const std::span<QString> &span : cells_.texts.spans()) {
        for (const QString &text : span) {
            // Texts are compared here rather than through changesOf, because a QString cannot be
            // widened to a number. Any used text change marks Patch.
            if (text != texts_[i]) {
                if (!cells_.texts.unused(i)) {
                    edit.texts.push_back({std::uint32_t(i), texts_[i], text});
                    edit.areas |= ShowEdit::Patch;
                }
                texts_[i] = text;
            }
            ++i;
        }
    }

    for (const Block &block : journal_) {
        const LevelTable &table = block.fades ? show_.ChannelFade : show_.ChannelValue;
        // levelChanges_ is reused so that its capacity survives from one take() to the next.
        CellChangeList &changes = levelChanges_;
        CellChanges::between<std::int16_t>(
            block.before,
            std::span<const std::int16_t>(table.programCells(block.program), LevelTable::ProgramCells),
            changes);
        std::erase_if(changes,
                      [&](const CellChange &change) { return unusedLevel(block.program, change.index); });
        // A program that was handed out for writing but changed only unused cells, or ended
        // unchanged, adds no level entry.
        if (!changes.empty()) {
            edit.levels.push_back({block.fades, block.program, CellChanges(changes)});
            edit.areas |= ShowEdit::Programs;
        }
    }
    // The copies are already current, so only the journal is emptied and the tables rearmed.
    rearm();
    return taken;
}

} // namespace tz58
