// ShowEditRecorder: finds what the show's tables went through between two moments, as a
// ShowEdit, without being told who changed what. It keeps a copy of the small tables (a few
// hundred kilobytes) and, for the two level tables, a copy of each program taken just before
// its cells are first handed out for writing; take() compares them with the show. Cells that
// belong to no show (index 0 of a 1-based table) are never part of an edit, so an action that
// wrote only there (a level typed into a program without steps) changes nothing.
#pragma once

#include "show/level_table.h"
#include "show/show_cells.h"
#include "show/show_edit.h"

#include <vector>

namespace tz58
{

class ShowEditRecorder final : private LevelTable::WriteObserver
{
public:
    // How many program blocks (of either level table) one edit may copy before the recorder
    // gives up on it: reading a whole show touches them all and is not an edit.
    static constexpr int JournalBlocks = 16;

    // Records from the show as it is now. The show must outlive the recorder; the recorder
    // watches its level tables until it is destroyed.
    explicit ShowEditRecorder(ShowData &show);
    ~ShowEditRecorder();
    ShowEditRecorder(const ShowEditRecorder &) = delete;
    ShowEditRecorder &operator=(const ShowEditRecorder &) = delete;

    struct Taken {
        ShowEdit edit;
        // False when more changed than an edit keeps (more programs than JournalBlocks allows,
        // or a level table cleared); the edit is then empty and the change cannot be undone.
        bool complete = true;
    };
    // What changed since the last take() or restart(); recording goes on from the show as it
    // is now.
    Taken take();
    // Forgets what changed; recording goes on from the show as it is now.
    void restart();

private:
    struct Block {
        bool fades = false;
        int program = 0;
        std::vector<std::int16_t> before;
    };

    void programAboutToChange(const LevelTable &table, int p) override;
    void rearm();

    ShowData &show_;
    ShowCells cells_;
    std::vector<Integer> integers_;
    std::vector<Long> longs_;
    std::vector<QString> texts_;
    std::vector<Block> journal_;
    // Copies kept for the next blocks, so that an edit does not allocate a megabyte each time.
    std::vector<std::vector<std::int16_t>> spare_;
    // The changed cells of one block, kept for the next take() for the same reason: a program
    // rewritten as a whole gives a list of several megabytes.
    CellChangeList levelChanges_;
    bool overflowed_ = false;
};

} // namespace tz58
