// DmxMonitorWindow: DMX监视, a tool window beside the main window that shows the 512 levels of
// the frame the tool sends (or would send when no link is open): after each preview cycle that
// queued a frame, the live frame's or the run's, it reads the frame and repaints the channels
// that changed. While hidden it reads nothing. It can be resized, and scrolls its channels when
// it is smaller than they are (a small screen).
#pragma once

#include "pictures/dmx_monitor.h"

#include <QWidget>

class QScrollArea;

namespace tz58
{

class DmxMonitorWidget;

class DmxMonitorWindow : public QWidget
{
    Q_OBJECT
public:
    // The show and the frame (the preview cycle's) must outlive the window. `parent` is the
    // window it stays beside.
    DmxMonitorWindow(const ShowData &show, const PreviewFrame &frame, QWidget *parent = nullptr);

    // A frame was queued: reads it when the window is shown.
    void frameSent();

    const DmxMonitor &monitor() const { return monitor_; }
    DmxMonitorWidget &grid() { return *grid_; }
    QScrollArea &scrollArea() { return *scroll_; }
    // The size that shows every channel without scrolling (the window without its frame).
    QSize naturalSize() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const ShowData &show_;
    const PreviewFrame &frame_;
    DmxMonitor monitor_;
    DmxMonitorWidget *grid_ = nullptr;
    QWidget *content_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};

} // namespace tz58
