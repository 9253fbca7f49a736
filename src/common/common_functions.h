// The small text and bit helpers that every part of the tool uses (padding, two-digit hex,
// bit tests, key filtering for number boxes).
#pragma once

#include <QString>
#include <cstdint>

namespace tz58 {

// Puts `pad` in front of `text` (width - length) times; a text already `width` long is unchanged.
QString Fun_PadLeft(const QString &text, int width, const QString &pad);
// Fun_PadLeft with the pad "0".
QString Fun_ZeroPad(const QString &text, int width);
// The number in upper-case hexadecimal, with a leading "0" when that gives one digit.
// Negative numbers are shown as their 32-bit two's complement.
QString Fun_Hex2(std::int64_t number);
// value * 2^n in 32 bits (bits shifted past bit 31 are lost).
std::int32_t Fun_ShiftLeft(std::int32_t value, int n);
// True when bit n (bit 0 = 1) of value is set.
bool Fun_BitTest(std::int32_t value, int n);
// value with bit n set.
std::int32_t Fun_BitSet(std::int32_t value, int n);

// Key filter modes of Fun_KeyFilter.
enum KeyFilterMode : int { KeyDigits = 1, KeyHexDigits = 2, KeyHexDigitsAndEditing = 3 };
// Returns the key code when the mode lets it through, otherwise 0 (which discards the key press).
// Mode 1: digits 0..9; mode 2: hexadecimal digits; mode 3: those and Backspace (8) and Enter (13).
int Fun_KeyFilter(int keyCode, int mode);

} // namespace tz58
