// The key, clipboard and number rules of the editor's number boxes.
#include "editor/number_box_rules.h"

#include <cmath>
#include <limits>

namespace tz58
{

int keyCharacterCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Editing and confirming keys get their own codes, while Tab, Backtab and Delete get 0, which
    // counts as no character.
    if (qtKey == Qt::Key_Backspace)
        return KeyBackspace;
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return KeyEnter;
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab || qtKey == Qt::Key_Delete)
        return 0;
    // Ctrl with a letter becomes a control code: Ctrl+A gives 1 and Ctrl+Z gives 26.
    if ((modifiers & Qt::ControlModifier) && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey - Qt::Key_A + 1;
    if (text.isEmpty())
        return 0;
    const char16_t c = text.at(0).unicode();
    // Other control characters and DEL give 0; any other key gives the first UTF-16 unit of the
    // typed text.
    return c < 32 || c == 127 ? 0 : int(c);
}

NumberBoxKey classifyNumberBoxKey(int characterCode)
{
    // Only digits enter a box; a minus sign, a point or a blank is discarded like any other key.
    if (characterCode >= '0' && characterCode <= '9')
        return NumberBoxKey::Accept;
    if (characterCode == 'c' || characterCode == 'C' || characterCode == KeyCtrlC)
        return NumberBoxKey::Copy;
    if (characterCode == 'v' || characterCode == 'V' || characterCode == KeyCtrlV)
        return NumberBoxKey::Paste;
    return NumberBoxKey::Discard;
}

std::optional<QString> typedDigitText(const QString &text, int position, int selectionLength, QChar digit,
                                      int high)
{
    const auto size = text.size();
    // isDigit also accepts digits of other scripts, which lie above '9', so the code must also be
    // within ASCII.
    if (!digit.isDigit() || digit.unicode() > '9' || position < 0 || selectionLength < 0 ||
        position + selectionLength > size)
        return std::nullopt;
    // The digit replaces the selection: "125" with the "2" selected and 9 typed becomes "195".
    const QString typed = text.left(position) + digit + text.mid(position + selectionLength);
    long long value = 0;
    for (const QChar c : typed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // The check runs on each prefix, so a long run of digits cannot overflow; with high 255,
        // typing 6 after "25" gives 256, which is refused.
        if (value > high)
            return std::nullopt;
    }
    // The text is rebuilt from the value, which drops leading zeros: typing 7 after "0" gives "7".
    return QString::number(value);
}

std::optional<double> parseBoxNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the number are trimmed away before it is read.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

long long roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double rest = value - down;
    double result = down;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0))
        result = down + 1;
    return static_cast<long long>(result);
}

std::optional<int> boxNumberInRange(const QString &text, int low, int high)
{
    const auto value = parseBoxNumber(text);
    // The range is tested before rounding, so with 0..255 the text "255.4" is refused and "254.6"
    // gives 255.
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return int(roundHalfEven(*value));
}

std::optional<std::int16_t> boxNumberForClipboard(const QString &text)
{
    const auto value = parseBoxNumber(text);
    constexpr long long low = std::numeric_limits<std::int16_t>::min();
    constexpr long long high = std::numeric_limits<std::int16_t>::max();
    // The first test keeps huge values away from the conversion to long long, and the second
    // settles the halves, so 32767.5 rounds to 32768 and is refused.
    if (!value || *value < double(low) - 0.5 || *value > double(high) + 0.5)
        return std::nullopt;
    const long long rounded = roundHalfEven(*value);
    if (rounded < low || rounded > high)
        return std::nullopt;
    return std::int16_t(rounded);
}

std::optional<QString> wheelStepText(const QString &text, bool up, int low, int high)
{
    // A box whose text is no number (emptied, say) is left as it is. So is one whose number no
    // step could bring back into range.
    const auto parsed = parseBoxNumber(text);
    // A magnitude of 1e9 or more is refused before rounding, which keeps both the conversion and
    // the step of one within range.
    if (!parsed || std::abs(*parsed) >= 1e9)
        return std::nullopt;
    // A fraction is rounded first, so "3.5" stepped up reads "5".
    const long long value = roundHalfEven(*parsed);
    // A value at or past an end gets no step that way: with high 20, "20" stepped up gives
    // nothing, while "25" stepped down gives "24".
    if (up && value < high)
        return QString::number(value + 1);
    if (!up && value > low)
        return QString::number(value - 1);
    return std::nullopt;
}

} // namespace tz58
