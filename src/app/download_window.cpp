// The download window.
#include "app/download_window.h"

#include "app/tool_texts.h"

#include "download/show_download.h"
#include "ui/widget_kit.h"

#include <QLabel>
#include <QPushButton>

namespace tz58
{

DownloadWindow::DownloadWindow(ShowDownload &download, const ShowData &show, const DeviceImage &image,
                               QWidget *parent)
    : QWidget(parent), download_(download), show_(show), image_(image)
{
    setObjectName(QStringLiteral("Form下载上传"));
    // The window is fixed at this size, and its controls are placed in the same units, so the
    // layout does not stretch.
    setFixedSize(twipsRect(0, 0, 9600, 2550).size());

    Picture进度 = new ProgressPictureWidget(this);
    Picture进度->setObjectName(QStringLiteral("Picture进度"));
    place(Picture进度, 300, 360, 9000, 495);

    Label显示 = new QLabel(this);
    Label显示->setObjectName(QStringLiteral("Label显示"));
    place(Label显示, 300, 1020, 9000, 360);

    Command下载 = new QPushButton(QStringLiteral("下载"), this);
    Command下载->setObjectName(QStringLiteral("Command下载"));
    place(Command下载, 300, 1620, 1650, 540);

    connect(Command下载, &QPushButton::clicked, this, [this] { Command下载_Click(); });
    // The label is the connection's context, so the connection ends with the label.
    connect(&download_, &ShowDownload::statusChanged, Label显示,
            [label = Label显示](const ShowDownload::Status &status) {
                label->setText(downloadStatusText(status));
            });
    // The track is cleared together with the picture, so the next progressChanged draws from an
    // empty bar rather than from the last run's columns.
    connect(&download_, &ShowDownload::progressCleared, this, [this] {
        Picture进度->clearPicture();
        track_.clear();
    });
    connect(&download_, &ShowDownload::progressChanged, this, [this](int, qint64 done, qint64 total) {
        // The track turns done out of total into the columns to draw for the bar's current width;
        // the first argument of the signal is not used.
        Picture进度->drawColumns(track_.advance(Picture进度->width(), total, done));
    });
    cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
    cancelButton_->setObjectName(QStringLiteral("Command取消"));
    place(cancelButton_, 2250, 1620, 1650, 540);
    // No download runs when the window is made, so 取消 starts held off. After that, the stepChanged
    // connection below keeps both buttons in line with isRunning().
    cancelButton_->setEnabled(false);

    connect(cancelButton_, &QPushButton::clicked, this, [this] { onCancelClicked(); });
    connect(&download_, &ShowDownload::stepChanged, this, [this] {
        Command下载->setEnabled(!download_.isRunning());
        cancelButton_->setEnabled(download_.isRunning());
    });
}

void DownloadWindow::Fun_Form下载上传_初始化()
{
    Label显示->clear();
    Picture进度->clearPicture();
}

void DownloadWindow::onCancelClicked()
{
    download_.cancel();
}

void DownloadWindow::Command下载_Click()
{
    // The start check is asked only when no download runs; while one runs, the call goes straight
    // to start().
    if (startCheck_ && !download_.isRunning() && !startCheck_())
        return;
    download_.start(show_, image_);
}

} // namespace tz58
