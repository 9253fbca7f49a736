// The product's fixed names: the application title used as every message box's caption, and the
// model text that follows the link status in the main window's caption.
#pragma once

#include <QString>

namespace tz58
{

inline QString ApplicationTitle()
{
    return QStringLiteral("KORVANT智控平台");
}
inline QString ModelText()
{
    return QStringLiteral("TZ-58S A10");
}

} // namespace tz58
