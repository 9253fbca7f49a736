// The tool's drop-down box.
#include "ui/choice_box_widget.h"

#include "ui/typing_key.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tz58
{

ChoiceBoxWidget::ChoiceBoxWidget(QWidget *parent) : QComboBox(parent)
{
    // Editable through a line edit of its own: setEditable(true) would also build the drop-down
    // list's popup at once, which the box otherwise builds when it first opens. A window with
    // dozens of boxes starts noticeably faster without that.
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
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

QSize ChoiceBoxWidget::sizeHint() const
{
    return minimumWidth() == maximumWidth() ? fixedWidthHint() : QComboBox::sizeHint();
}

QSize ChoiceBoxWidget::minimumSizeHint() const
{
    return minimumWidth() == maximumWidth() ? fixedWidthHint() : QComboBox::minimumSizeHint();
}

QSize ChoiceBoxWidget::fixedWidthHint() const
{
    // The height as QComboBox makes it for items without icons.
    const int textHeight = std::max(int(std::ceil(QFontMetricsF(font()).height())), 14) + 2;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize hint = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, textHeight), this);
    return {minimumWidth(), hint.height()};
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
