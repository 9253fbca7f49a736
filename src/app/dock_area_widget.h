// The main window's central area, into which every other window of the tool is docked: one
// window in front at a time, at the top-left corner and at its natural size, with scroll bars
// when the frame is smaller than the window.
#pragma once

#include "show/show_data.h"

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

    QWidget *dockedWindow() const { return docked_; }
    // The surface the windows are children of.
    QWidget *surface() const { return surface_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Integer &editorMode_;
    QWidget *surface_;
    QPointer<QWidget> docked_;
};

} // namespace tz58
