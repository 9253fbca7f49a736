// Text boxes whose typing waits for a button before it reaches the show (the patch fields wait
// for "设置") say so while they hold such typing. The undo and redo keys then work on the typing
// in the box, as in any text box, instead of on the show's history, which holds nothing of it.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QVariant>

namespace tz58
{

inline constexpr char UnappliedTypingProperty[] = "tz58UnappliedTyping";

inline void setUnappliedTyping(QObject &box, bool unapplied)
{
    box.setProperty(UnappliedTypingProperty, unapplied);
}

// True when the undo (or redo) key in `box`, the widget with the focus, belongs to the box's own
// typing: the box holds typing not yet applied, and has something of it to undo (or redo).
inline bool typingTakesUndoKey(const QObject *box, bool redo)
{
    if (!box || !box->property(UnappliedTypingProperty).toBool())
        return false;
    const auto *edit = qobject_cast<const QLineEdit *>(box);
    if (const auto *list = qobject_cast<const QComboBox *>(box))
        edit = list->lineEdit();
    return edit && (redo ? edit->isRedoAvailable() : edit->isUndoAvailable());
}

} // namespace tz58
