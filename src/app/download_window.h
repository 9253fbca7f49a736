// Form下载上传, the download window: the green progress bar Picture进度, the status line
// Label显示, the button "下载" and the button "取消". It shows what the link's ShowDownload
// reports; "下载" is held off while a download runs and "取消" while none does. The message at
// the end is the main window's (it is shown whatever window is in front).
#pragma once

#include "app/progress_picture_widget.h"
#include "app/progress_track.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace tz58
{

class DeviceImage;
class ShowData;
class ShowDownload;

class DownloadWindow : public QWidget
{
    Q_OBJECT
public:
    // Everything given must outlive the window.
    DownloadWindow(ShowDownload &download, const ShowData &show, const DeviceImage &image,
                   QWidget *parent = nullptr);

    // Empties the status line and clears the bar.
    void Fun_Form下载上传_初始化();
    // Starts a download of the show; nothing happens while one is running, or when the start
    // check says no (it tells the user why).
    void Command下载_Click();
    void setStartCheck(std::function<bool()> check) { startCheck_ = std::move(check); }
    // Ends the running download with "下载已取消".
    void onCancelClicked();

    const ProgressTrack &track() const { return track_; }

private:
    ShowDownload &download_;
    const ShowData &show_;
    const DeviceImage &image_;
    ProgressTrack track_;
    std::function<bool()> startCheck_;
    ProgressPictureWidget *Picture进度 = nullptr;
    QLabel *Label显示 = nullptr;
    QPushButton *Command下载 = nullptr;
    QPushButton *cancelButton_ = nullptr;
};

} // namespace tz58
