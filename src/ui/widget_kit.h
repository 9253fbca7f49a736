// The small helpers every window of the tool builds and updates its controls with: placing a
// control at a rectangle given in twips, a named label, writing a text only when it differs, and
// the colours that the logic keeps as 0xRRGGBB numbers.
#pragma once

#include "ui/twips.h"

#include <QColor>
#include <QLabel>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace tz58
{

// Puts `widget` at left, top with width and height, all in twips.
inline void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

// A label child of `parent` with the objectName `name` showing `caption`.
inline QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Shows `text` in `control` (a label, text box or button) only when it shows something else,
// with the control's signals blocked: a window writes what its logic says, and must neither take
// its own write for the user's input nor repaint what has not changed. True when it wrote.
template <typename Control> bool setTextIfDiffers(Control *control, const QString &text)
{
    if (control->text() == text)
        return false;
    const QSignalBlocker block(control);
    control->setText(text);
    return true;
}

// A colour kept as 0xRRGGBB.
inline QColor colourFromRgb(std::uint32_t rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace tz58
