// Fitting a window into its screen.
#include "app/screen_fit.h"

#include <algorithm>

namespace tz58
{

ScreenFit fitOnScreen(const QRect &available, const QSize &designSize, const QMargins &frame)
{
    // The frame's extra width and height, both sides added together.
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Kept at least 1×1, so a frame larger than the screen never leaves an empty or negative size.
    const QSize room = (available.size() - frameExtra).expandedTo(QSize(1, 1));
    ScreenFit fit;
    // The design size is capped in each dimension separately. shrunk is true if either dimension
    // was cut.
    fit.clientSize = designSize.boundedTo(room);
    fit.shrunk = fit.clientSize != designSize;
    const QSize outer = fit.clientSize + frameExtra;
    // Centred on the screen; an outer size larger than the screen is pinned to the top left. For
    // example, 1920 available and 1000 outer gives an x offset of 460.
    fit.framePosition = available.topLeft() + QPoint(std::max(0, (available.width() - outer.width()) / 2),
                                                     std::max(0, (available.height() - outer.height()) / 2));
    return fit;
}

BesidePlacement placeBeside(const QRect &available, const QRect &mainFrame, const QSize &toolSize,
                            int menuBottom, bool mainMayMove)
{
    // By default the main window stays where it is.
    BesidePlacement placed{mainFrame.topLeft(), {}};
    // The tool is capped to the screen, which also keeps the clamp range for top below from being
    // empty.
    const QSize size = toolSize.boundedTo(available.size()).expandedTo(QSize(1, 1));
    // One past the last pixel, unlike QRect::right(); the tests below compare against this value.
    const int screenRight = available.left() + available.width();
    const int screenBottom = available.top() + available.height();
    // Level with the main window where the screen lets it.
    const int top = std::clamp(mainFrame.top(), available.top(), screenBottom - size.height());
    // First choice is right of the main window, which needs room there and a main right edge that
    // is not left of the screen.
    if (mainFrame.left() + mainFrame.width() + size.width() <= screenRight &&
        mainFrame.left() + mainFrame.width() >= available.left()) {
        placed.tool = QRect(QPoint(mainFrame.left() + mainFrame.width(), top), size);
        return placed;
    }
    // Second choice is left of the main window.
    if (mainFrame.left() - size.width() >= available.left() && mainFrame.left() <= screenRight) {
        placed.tool = QRect(QPoint(mainFrame.left() - size.width(), top), size);
        return placed;
    }
    // Third choice moves the main window, centring the pair. For example, available 1920, main
    // 1200 and tool 600 give left 60, with the tool at x 1260.
    if (mainMayMove && mainFrame.width() + size.width() <= available.width()) {
        const int left = available.left() + (available.width() - mainFrame.width() - size.width()) / 2;
        placed.mainPosition = QPoint(left, mainFrame.top());
        placed.tool = QRect(QPoint(left + mainFrame.width(), top), size);
        return placed;
    }
    // Over the main window, at the screen's right edge, below its menu bar.
    const int below = std::clamp(menuBottom, available.top(), screenBottom - 1);
    const int height = std::min(size.height(), screenBottom - below);
    placed.tool =
        QRect(QPoint(screenRight - size.width(), screenBottom - height), QSize(size.width(), height));
    return placed;
}

} // namespace tz58
