// Downloads to several controllers at once.
#include "download/multi_download.h"

#include <algorithm>

namespace tz58
{

MultiDownload::MultiDownload(const Clock &clock, SerialPortDirectory ports, QObject *parent)
    : QObject(parent), clock_(clock), ports_(std::move(ports)), scheduler_(clock)
{
    // The scheduler calls linkCycle on each of its ticks. It is started only by start and stopped
    // once every target of the run has finished.
    scheduler_.setLinkCycle([this] { linkCycle(); });
}

MultiDownload::~MultiDownload() = default;

bool MultiDownload::start(const QList<DownloadEndpoint> &endpoints, const QByteArray &image)
{
    // A refused start leaves the last run's targets, image and times as they were.
    if (running_ || endpoints.isEmpty())
        return false;
    // Dropping the old targets destroys them, and their signal connections go with them.
    targets_.clear();
    image_ = image;
    for (const DownloadEndpoint &endpoint : endpoints)
        targets_.push_back(std::make_unique<DownloadTarget>(endpoint, clock_, ports_));
    for (int i = 0; i < size(); ++i) {
        DownloadTarget *t = targets_[std::size_t(i)].get();
        // The index is captured by value, so the index in targetChanged matches target(i) and the
        // order of the endpoints.
        connect(t, &DownloadTarget::stepChanged, this, [this, i] { emit targetChanged(i); });
        connect(t, &DownloadTarget::statusChanged, this, [this, i] { emit targetChanged(i); });
        connect(t, &DownloadTarget::progressChanged, this, [this, i] { emit targetChanged(i); });
        connect(t, &DownloadTarget::done, this, [this, i] { onTargetDone(i); });
    }
    // running_ is set before any target starts. If every target reports done from within its own
    // start, onTargetDone then clears it, and the check below leaves the scheduler stopped.
    running_ = true;
    startMs_ = clock_.nowMs();
    // Until the run ends, elapsedMs measures to now. endMs_ is read only after running_ is false.
    endMs_ = startMs_;
    for (const auto &t : targets_)
        t->start(image_);
    if (running_)
        scheduler_.start();
    return true;
}

void MultiDownload::cancel()
{
    for (const auto &t : targets_)
        t->cancel();
}

int MultiDownload::succeededCount() const
{
    return int(std::count_if(targets_.begin(), targets_.end(), [](const auto &t) { return t->succeeded(); }));
}

qint64 MultiDownload::elapsedMs() const
{
    // For example, with a start at 1000 ms and the last target done at 4500 ms, the result stays
    // at 3500 ms after the run.
    return (running_ ? clock_.nowMs() : endMs_) - startMs_;
}

void MultiDownload::linkCycle()
{
    for (const auto &t : targets_)
        t->linkCycle();
}

void MultiDownload::onTargetDone(int index)
{
    emit targetChanged(index);
    emit targetFinished(index);
    // Once running_ is false, no target can end the run again, so finished is emitted at most once
    // per run.
    if (!running_ ||
        !std::all_of(targets_.begin(), targets_.end(), [](const auto &t) { return t->finished(); }))
        return;
    running_ = false;
    endMs_ = clock_.nowMs();
    scheduler_.stop();
    emit finished();
}

} // namespace tz58
