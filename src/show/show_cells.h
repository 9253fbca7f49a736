// The show's small tables (everything but the two level tables) seen as three flat rows of
// cells: the Integer cells, the Long cells and the texts, each table in a fixed order. The edit
// history compares and restores the show through these rows, so every table takes part without
// a line of code per table.
#pragma once

#include "show/show_data.h"

#include <QString>
#include <cstddef>
#include <span>
#include <vector>

namespace tz58
{

template <typename T> class CellRow
{
public:
    // The cell at flat index i; i must be below size().
    T &operator()(std::size_t i) const;
    std::size_t size() const { return size_; }
    // The spans in order, for walking the row from start to end.
    const std::vector<std::span<T>> &spans() const { return spans_; }
    // True for a cell that belongs to no show: index 0 of a 1-based table, which no image,
    // preview or window reads as part of the show.
    bool unused(std::size_t i) const { return unused_[i]; }

    // Adds `span`; `unused` says which of its cells belong to no show.
    enum class Unused { None, First, All };
    void add(std::span<T> span, Unused unused = Unused::None)
    {
        spans_.push_back(span);
        starts_.push_back(size_);
        size_ += span.size();
        for (std::size_t i = 0; i < span.size(); ++i)
            unused_.push_back(unused == Unused::All || (unused == Unused::First && i == 0));
    }

private:
    std::vector<std::span<T>> spans_;
    std::vector<std::size_t> starts_;
    std::vector<bool> unused_;
    std::size_t size_ = 0;
};

// The rows of one show; they point into it, so the show must outlive them.
struct ShowCells {
    explicit ShowCells(ShowData &show);

    CellRow<Integer> integers;     // the fixture patch first, then programs and steps
    CellRow<Long> longs;           // scene assignment first, then the global settings
    CellRow<QString> texts;        // fixture and channel remarks
    std::size_t patchIntegers = 0; // how many of the integers belong to the patch
    std::size_t sceneLongs = 0;    // how many of the longs belong to the scenes
};

extern template class CellRow<Integer>;
extern template class CellRow<Long>;
extern template class CellRow<QString>;

} // namespace tz58
