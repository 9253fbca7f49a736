// Which key presses type into a text field. The drop-down boxes of the tool discard them, so
// that a box can only take one of its list items, while the arrow keys still move through the
// list.
#pragma once

#include <QString>

namespace tz58
{

// True for a key press that would type into a text field: a printable character, Backspace,
// Delete or Enter. Keys without text (arrows, Page Up/Down, Home, End, Tab) are not.
bool isTypingKey(int key, const QString &text);

} // namespace tz58
