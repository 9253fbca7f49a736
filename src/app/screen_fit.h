// Where a top-level window goes on its screen: the whole window, frame included, inside the
// screen's available area (the screen less task bars and panels), centred, at its design size
// when that fits and as large as the area allows otherwise. And where a tool window goes beside
// the main window: beside it when the screen has room, else over it but below its menu bar.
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

struct BesidePlacement {
    QPoint mainPosition; // the main window's frame position: where it is, or where it moves to
    QRect tool;          // the tool window's frame: where it goes and its size, within the screen
};

// Places a tool window of the outer size `toolSize` beside the main window's frame `mainFrame`:
// right of it, else left of it, else (when `mainMayMove`, i.e. the user has not moved it) the two
// side by side, centred, with the main window moved. Where they do not fit side by side, the
// tool window goes to the right edge of the screen, below `menuBottom` (the screen line just
// below the main window's menu bar), so the menus stay in reach. The tool window is never larger
// than the room it gets.
BesidePlacement placeBeside(const QRect &available, const QRect &mainFrame, const QSize &toolSize,
                            int menuBottom, bool mainMayMove);

} // namespace tz58
