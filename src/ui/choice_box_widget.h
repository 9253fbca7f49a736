// The drop-down box of the tool's dialogs: a list with a text field that only a pick from the
// list (or code) can set. Typed keys are discarded, the field opens the list when clicked, and
// the wheel is left to the window around it, so that scrolling a long window never changes a
// value. The field can show a text that is not one of the items (a stored port, a show value).
#pragma once

#include <QComboBox>

namespace tz58
{

class ChoiceBoxWidget : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceBoxWidget(QWidget *parent = nullptr);

    // Shows `text`: the item of that text when there is one, otherwise the text alone.
    void showText(const QString &text);

    // A box of fixed width is measured without its items (see fixedWidthHint()).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The size of a box whose width is fixed: that width, and the height a box of one line of
    // text has in this style. QComboBox measures the text of every item for its hints, hundreds
    // of them in some boxes, which a fixed width never uses and which made windows with many
    // such boxes slow to build.
    QSize fixedWidthHint() const;
};

} // namespace tz58
