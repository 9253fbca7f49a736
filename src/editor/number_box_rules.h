// The rules shared by the editor's number boxes (the duration box and the 20 fader value boxes):
// which typed keys they take, the c/v clipboard keys, how their text is read as a number, and
// the wheel step. Keys are handled as character codes the way the boxes see them: printable
// characters by their code, Backspace 8, Enter 13, Ctrl+letter 1..26 (Ctrl+C 3, Ctrl+V 22).
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

namespace tz58
{

inline constexpr int KeyBackspace = 8;
inline constexpr int KeyEnter = 13;
inline constexpr int KeyCtrlC = 3;
inline constexpr int KeyCtrlV = 22;
inline constexpr int KeyComma = 44;  // acts as "<" in the editor
inline constexpr int KeyPeriod = 46; // acts as ">"

// The character code of a key press, or 0 when the key types no character (arrows, Delete, Tab,
// function keys), which the boxes then leave alone. `text` is the text the key event carries.
int keyCharacterCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text);

enum class NumberBoxKey {
    Accept,  // a digit: the box takes it
    Discard, // any other key, Backspace included
    Copy,    // c, C or Ctrl+C: the box's number goes to the clipboard; the key is discarded
    Paste,   // v, V or Ctrl+V: the clipboard is written into the box; the key is discarded
};
NumberBoxKey classifyNumberBoxKey(int characterCode);

// What a fader value box holds after the digit `digit` is typed into `text`, replacing the
// `selectionLength` characters from `position` (the cursor, when nothing is selected): the
// digits as a whole number without leading zeros. Empty when that would not be a number from 0
// to `high`; the digit is then discarded, so the box never shows a number it does not store.
std::optional<QString> typedDigitText(const QString &text, int position, int selectionLength, QChar digit,
                                      int high);

// The text as a number the way the boxes read it: surrounding blanks allowed, a decimal number
// (with sign, point or exponent), finite. Empty when the text is not a number.
std::optional<double> parseBoxNumber(const QString &text);

// Rounds half to even, like the tool's integer conversion (2.5 gives 2, 3.5 gives 4).
long long roundHalfEven(double value);

// The whole number a box stores for `text`: the text must be a number from `low` to `high`
// (checked before rounding), and is then rounded. Empty for any other text.
std::optional<int> boxNumberInRange(const QString &text, int low, int high);

// What c copies out of a box: its number rounded, when it is a number that fits a 16-bit cell.
// Empty otherwise (an emptied box, say), and then the clipboard keeps what it held.
std::optional<std::int16_t> boxNumberForClipboard(const QString &text);

// One wheel notch on a box holding `text`: up adds 1 when the number is below `high`, down
// subtracts 1 when it is above `low` (the number rounded first). Empty when the notch changes
// nothing, which includes text that is no number and a number far out of range.
std::optional<QString> wheelStepText(const QString &text, bool up, int low, int high);

} // namespace tz58
