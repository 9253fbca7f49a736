// The product's fixed names: the application title used as every message box's caption, the
// model text that follows the link status in the main window's caption, and the status shown
// there while no controller is connected.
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
inline QString NotConnectedText()
{
    return QStringLiteral("[未连接]");
}

} // namespace tz58
