// Form下载上传, the download window: the green progress bar Picture进度, the status line
// Label显示 and the button "下载". It shows what the link's ShowDownload reports; the button is
// held off while a download runs, and a failure is told in a message box before the status
// line shows it.
#pragma once

#include "app/progress_picture_widget.h"
#include "app/progress_track.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tz58
{

class DeviceImage;
class MessageService;
class ShowData;
class ShowDownload;

class DownloadWindow : public QWidget
{
    Q_OBJECT
public:
    // Everything given must outlive the window.
    DownloadWindow(ShowDownload &download, const ShowData &show, const DeviceImage &image,
                   MessageService &messages, QWidget *parent = nullptr);

    // Empties the status line and clears the bar.
    void Fun_Form下载上传_初始化();
    // Starts a download of the show; nothing happens while one is running.
    void Command下载_Click();

    const ProgressTrack &track() const { return track_; }

private:
    ShowDownload &download_;
    const ShowData &show_;
    const DeviceImage &image_;
    MessageService &messages_;
    ProgressTrack track_;
    ProgressPictureWidget *Picture进度 = nullptr;
    QLabel *Label显示 = nullptr;
    QPushButton *Command下载 = nullptr;
};

} // namespace tz58
