// SignalWatcher: turns SIGINT and SIGTERM into a Qt signal through a signalfd, so that no code
// runs inside a signal handler. The signals must have been blocked (blockTerminationSignals)
// before any thread was started.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tz58
{

// Blocks SIGINT and SIGTERM in the calling thread and every thread started after it.
void blockTerminationSignals();

class SignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // False when the signalfd could not be made; the signals then keep their default action.
    bool isWatching() const { return fd_ >= 0; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tz58
