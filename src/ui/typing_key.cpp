// The typing-key rule.
#include "ui/typing_key.h"

#include <Qt>

namespace tz58
{

bool isTypingKey(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys bring no printable text, so they are matched by key and not by their text.
        return true;
    default:
        break;
    }
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace tz58
