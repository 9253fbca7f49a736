// The main window's central area, into which every other window of the tool is docked: one
// window in front at a time, at the top-left corner and at its natural size, with scroll bars
// when the frame is smaller than the window.
#pragma once

#include "show/show_data.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScrollArea>

namespace tz58
{

class DockAreaWidget : public QScrollArea
{
    Q_OBJECT
public:
    // `editorMode` is the editor state's EditorMode cell; it must outlive the area.
    explicit DockAreaWidget(Integer &editorMode, QWidget *parent = nullptr);

    // Sets EditorMode to 0, makes `window` a child of the area (it stays one until the program
    // ends), puts it at the top-left corner without changing its size, scrolls back to that
    // corner and shows it in front; the window docked before is hidden. Docking the window in
    // front again keeps it there.
    void Fun_DockWindow(QWidget *window);
    // Docks `window` in answer to a click in the window in front. The rest of that gesture (the
    // second press of a double click and its release) would land on whatever control of the new
    // window lies under the pointer; mouse buttons on the area are ignored until the double
    // click interval has passed.
    void dockAfterClick(QWidget *window);

    QWidget *dockedWindow() const { return docked_; }
    // The surface the windows are children of.
    QWidget *surface() const { return surface_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Integer &editorMode_;
    QWidget *surface_;
    QPointer<QWidget> docked_;
    // Running while the area ignores mouse buttons after dockAfterClick.
    QElapsedTimer clickGuard_;
};

} // namespace tz58
