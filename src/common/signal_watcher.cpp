// SIGINT and SIGTERM through a signalfd.
#include "common/signal_watcher.h"

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tz58
{

namespace
{
// Both blockTerminationSignals and the watcher build the same set, so the fd reads the very
// signals that were blocked.
sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}
} // namespace

void blockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    // This changes only the calling thread's mask. Threads started afterwards inherit it, which is
    // why the call has to come before any thread starts.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent)
{
    const sigset_t set = terminationSignals();
    // Non-blocking, so the loop in readSignal ends with a failed read once every pending signal
    // has been taken.
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        // Without the fd nothing would ever read the blocked signals: let them act again.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
}

SignalWatcher::~SignalWatcher()
{
    // The notifier goes first, so it never watches an fd that is already closed.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void SignalWatcher::readSignal()
{
    signalfd_siginfo info{};
    // Drains every pending signal and emits once for each one read; a short or failed read ends
    // the loop.
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        emit terminationRequested(static_cast<int>(info.ssi_signo));
}

} // namespace tz58
