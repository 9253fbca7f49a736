// The connect logs are kept with CR LF line ends, as the link writes them; text boxes want LF.
#pragma once

#include <QString>

namespace tz58
{

inline QString logBoxText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace tz58
