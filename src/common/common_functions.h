// The small text helpers that every part of the tool uses (padding, key filtering for number
// boxes).
#pragma once

#include <QString>

namespace tz58
{

// Puts `pad` in front of `text` (width - length) times; a text already `width` long is unchanged.
QString Fun_PadLeft(const QString &text, int width, const QString &pad);
// Fun_PadLeft with the pad "0".
QString Fun_ZeroPad(const QString &text, int width);

// Key filter modes of Fun_KeyFilter.
enum KeyFilterMode : int { KeyDigits = 1, KeyHexDigits = 2, KeyHexDigitsAndEditing = 3 };
// Returns the key code when the mode lets it through, otherwise 0 (which discards the key press).
// Mode 1: digits 0..9; mode 2: hexadecimal digits; mode 3: those and Backspace (8) and Enter (13).
int Fun_KeyFilter(int keyCode, int mode);

} // namespace tz58
