// The status bar line and the end message of a download.
#include "app/download_feedback.h"

#include "app/tool_texts.h"

namespace tz58
{

DownloadFeedback::DownloadFeedback(const ShowDownload &download, QString prefix, QObject *parent)
    : QObject(parent), download_(download), prefix_(std::move(prefix))
{
    // Entering ClearingLink drops the previous download's cause and block number, so a new run's
    // line starts without them.
    connect(&download_, &ShowDownload::stepChanged, this, [this](ShowDownload::Step step) {
        if (step == ShowDownload::Step::ClearingLink) {
            cause_.clear();
            blockSent_ = 0;
        }
        update();
    });
    connect(&download_, &ShowDownload::statusChanged, this, [this](const ShowDownload::Status &status) {
        status_ = downloadStatusText(status);
        update();
    });
    // The block number shows only while the step is WriteBlocks and the number is above zero, as
    // update() checks.
    connect(&download_, &ShowDownload::blockSent, this, [this](int block) {
        blockSent_ = block;
        update();
    });
    connect(&download_, &ShowDownload::failed, this, [this](const ShowDownload::Failure &failure) {
        const QString where = downloadStepText(failure);
        const QString why = downloadCauseText(failure);
        // A cancel, or a failure whose step has no text, shows only the cause. Otherwise the step
        // and the cause are joined with a full-width colon.
        cause_ = failure.cause == ShowDownload::Cause::Cancelled || where.isEmpty()
                     ? why
                     : where + QStringLiteral("：") + why;
        // The status line "下载失败！0%" follows and brings the cause into the line.
        emit ended(downloadFailureMessage(failure), false);
    });
    connect(&download_, &ShowDownload::succeeded, this, [this] {
        // The line is brought up to date before ended is emitted, so a listener to ended already
        // has the final status bar line.
        update();
        emit ended(downloadSucceededText(), true);
    });
}

void DownloadFeedback::update()
{
    // With the prefix "下载到设备：", the status "下载 80%", the step WriteBlocks and block 200 of 266,
    // the line becomes "下载到设备：下载 80%（第 200/266 块）".
    QString text = prefix_ + status_;
    if (download_.step() == ShowDownload::Step::WriteBlocks && blockSent_ > 0)
        text += QStringLiteral("（第 %1/%2 块）").arg(blockSent_).arg(download_.blockCount());
    if (!cause_.isEmpty())
        text += QStringLiteral("  ") + cause_;
    // Unchanged text emits nothing, so repeated reports with the same values do not fire
    // statusBarTextChanged again.
    if (text == text_)
        return;
    text_ = text;
    emit statusBarTextChanged(text_);
}

} // namespace tz58
