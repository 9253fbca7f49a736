// The tool's drop-down box.
#include "ui/choice_box_widget.h"

#include "ui/typing_key.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace tz58
{

ChoiceBoxWidget::ChoiceBoxWidget(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
}

void ChoiceBoxWidget::showText(const QString &text)
{
    const int index = findText(text, Qt::MatchExactly);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(text);
}

void ChoiceBoxWidget::keyPressEvent(QKeyEvent *event)
{
    if (isTypingKey(event->key(), event->text())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ChoiceBoxWidget::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

bool ChoiceBoxWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        // The list opens when the click ends, so that the release does not close it again.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            showPopup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isTypingKey(key->key(), key->text()))
                return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace tz58
