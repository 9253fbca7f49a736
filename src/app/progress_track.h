// The download window's green bar as numbers: ProgressDrawnTo, the x up to which the bar has
// been drawn, and which x columns the next progress value adds. The bar is only ever drawn
// further; a value whose end lies before the drawn part adds nothing and moves the mark back.
#pragma once

#include <QtGlobal>

namespace tz58
{

class ProgressTrack
{
public:
    // The columns x = first .. last (both included) to draw; empty when last < first.
    struct Span {
        qint64 first = 0;
        qint64 last = -1;
        bool empty() const { return last < first; }
    };

    qint64 ProgressDrawnTo() const { return drawnTo_; }
    // The box has been cleared.
    void clear() { drawnTo_ = 0; }
    // `done` of `total` in a box `boxWidth` wide: the columns from the mark to the new end
    // (boxWidth × done / total, halves to even), which becomes the mark.
    Span advance(qint64 boxWidth, qint64 total, qint64 done);

private:
    qint64 drawnTo_ = 0;
};

} // namespace tz58
