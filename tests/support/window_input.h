// Mouse input sent through a widget's top-level window, as the platform delivers real input:
// the window finds the control under the pointer and turns two quick presses into a double
// click, which input sent to the widget itself would skip.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace tz58::test
{

// Where point `at` of `w` (its centre when none is given) lies in w's top-level window.
inline QPoint inWindow(const QWidget *w, std::optional<QPoint> at = std::nullopt)
{
    return w->mapTo(w->window(), at.value_or(w->rect().center()));
}

// A click on `w` (at its centre unless `at` is given) through its top-level window.
inline void clickThroughWindow(const QWidget *w, Qt::MouseButton button = Qt::LeftButton,
                               std::optional<QPoint> at = std::nullopt)
{
    QTest::mouseClick(w->window()->windowHandle(), button, {}, inWindow(w, at));
}

} // namespace tz58::test
