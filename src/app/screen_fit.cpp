// Fitting a window into its screen.
#include "app/screen_fit.h"

#include <algorithm>

namespace tz58
{

ScreenFit fitOnScreen(const QRect &available, const QSize &designSize, const QMargins &frame)
{
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = (available.size() - frameExtra).expandedTo(QSize(1, 1));
    ScreenFit fit;
    fit.clientSize = designSize.boundedTo(room);
    fit.shrunk = fit.clientSize != designSize;
    const QSize outer = fit.clientSize + frameExtra;
    fit.framePosition = available.topLeft() + QPoint(std::max(0, (available.width() - outer.width()) / 2),
                                                     std::max(0, (available.height() - outer.height()) / 2));
    return fit;
}

} // namespace tz58
