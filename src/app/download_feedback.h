// DownloadFeedback: what a ShowDownload has to tell the user beyond its own status line, kept
// where no window can hide it: one line for a status bar (the step, the percentage, the block
// and, at the end, the cause of a failure) and the message at the end ("下载成功！", or the
// failure with its step and cause). It puts the download's values into the tool's words.
#pragma once

#include "download/show_download.h"

#include <QObject>
#include <QString>

namespace tz58
{

class DownloadFeedback : public QObject
{
    Q_OBJECT
public:
    // The download must outlive the feedback. `prefix` starts every status bar line, e.g.
    // "下载到设备：" or a room's name.
    explicit DownloadFeedback(const ShowDownload &download, QString prefix = QString(),
                              QObject *parent = nullptr);

signals:
    // The status bar line: empty before the first download, then e.g. "下载到设备：下载 45%
    // （第 120/266 块）"; after a failure the status line is followed by its step and cause.
    void statusBarTextChanged(const QString &text);
    // A download ended: `message` is what the user is told, `succeeded` whether it worked.
    // Emitted for a failure before the status line changes to "下载失败！0%".
    void ended(const QString &message, bool succeeded);

private:
    void update();

    const ShowDownload &download_;
    QString prefix_;
    QString status_;
    QString cause_;
    int blockSent_ = 0;
    QString text_;
};

} // namespace tz58
