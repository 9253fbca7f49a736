// Checks on the texts the programs print.
#pragma once

#include <QString>
#include <algorithm>

namespace tz58::test
{

// True when `text` holds a CJK character or full-width punctuation: the command line speaks
// English only.
inline bool hasChinese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

} // namespace tz58::test
