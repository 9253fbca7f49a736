// MultiDownload: one image downloaded to several controllers at once, each over a link of its
// own (a DownloadTarget each), with one timer running all their link cycles. The command line's
// download and the venue window both use it. The image is built once before the start, so every
// controller gets the same bytes whatever happens to the show meanwhile.
#pragma once

#include "common/scheduler.h"
#include "download/download_target.h"

#include <QList>
#include <QObject>
#include <memory>
#include <vector>

namespace tz58
{

class MultiDownload : public QObject
{
    Q_OBJECT
public:
    // The clock must outlive the download. `ports` says which device a port number stands for.
    MultiDownload(const Clock &clock, SerialPortDirectory ports, QObject *parent = nullptr);
    ~MultiDownload() override;

    // Starts a download of `image` to every endpoint; the targets of the last run are dropped.
    // Refused (false) while one runs, or for no endpoints. Not to be called from a handler of
    // this object's or its targets' signals.
    bool start(const QList<DownloadEndpoint> &endpoints, const QByteArray &image);
    bool isRunning() const { return running_; }
    // Ends every target that has not finished as failed.
    void cancel();

    // The targets of the last start, in the order of their endpoints.
    int size() const { return int(targets_.size()); }
    const DownloadTarget &target(int index) const { return *targets_.at(std::size_t(index)); }
    const QByteArray &image() const { return image_; }
    // Which device each port number of a target stands for.
    const SerialPortDirectory &ports() const { return ports_; }
    int succeededCount() const;
    // From the start to the end of the last target (or to now while running).
    qint64 elapsedMs() const;

    // Every target's part of the link cycle; the timer runs it every 10 ms while running.
    void linkCycle();

signals:
    // A target's step, status or progress changed.
    void targetChanged(int index);
    void targetFinished(int index);
    // Every target has finished.
    void finished();

private:
    void onTargetDone(int index);

    const Clock &clock_;
    SerialPortDirectory ports_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<DownloadTarget>> targets_;
    QByteArray image_;
    bool running_ = false;
    qint64 startMs_ = 0;
    qint64 endMs_ = 0;
};

} // namespace tz58
