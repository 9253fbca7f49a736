// Where a top-level window goes on its screen: the whole window, frame included, inside the
// screen's available area (the screen less task bars and panels), centred, at its design size
// when that fits and as large as the area allows otherwise.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tz58
{

struct ScreenFit {
    QPoint framePosition; // the top-left corner of the frame
    QSize clientSize;     // the window without its frame
    bool shrunk = false;  // the design size did not fit
};

// `frame` is the width of the window frame on each side, as far as it is known.
ScreenFit fitOnScreen(const QRect &available, const QSize &designSize, const QMargins &frame);

} // namespace tz58
