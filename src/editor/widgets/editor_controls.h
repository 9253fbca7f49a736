// The small builders that the program editor window and its panels make their controls with: a
// named widget, and a label, a push button and a list at a place given in twips.
#pragma once

#include "ui/choice_box_widget.h"
#include "ui/widget_kit.h"

#include <QLabel>
#include <QPushButton>

namespace tz58::editor_controls
{

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                     int width)
{
    QLabel *l = tz58::label(parent, name, caption);
    place(l, left, top, width, 300);
    return l;
}

inline QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                           int width)
{
    auto *b = named(new QPushButton(caption, parent), name);
    place(b, left, top, width, 420);
    return b;
}

inline ChoiceBoxWidget *list(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *box = named(new ChoiceBoxWidget(parent), name);
    place(box, left, top, width, 360);
    return box;
}

} // namespace tz58::editor_controls
