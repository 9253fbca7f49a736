// The bar's columns.
#include "app/progress_track.h"

#include "download/download_progress.h"

namespace tz58
{

ProgressTrack::Span ProgressTrack::advance(qint64 boxWidth, qint64 total, qint64 done)
{
    // The span starts at the old mark, so the first column of one span repeats the last column of
    // the one before. For example, with boxWidth 200 and total 1000, done 250 gives end 50, and
    // then done 500 gives span 50..100.
    const qint64 end = progressBarEnd(boxWidth, total, done);
    const Span span{drawnTo_, end};
    drawnTo_ = end;
    return span;
}

} // namespace tz58
