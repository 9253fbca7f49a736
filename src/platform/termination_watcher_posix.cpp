// SIGINT and SIGTERM through a signalfd.
#include "platform/termination_watcher.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tz58::platform
{

namespace
{
sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}
} // namespace

struct TerminationWatcher::Watch {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

void prepareTerminationWatch()
{
    const sigset_t set = terminationSignals();
    // Threads started later inherit this mask; signalfd only receives signals that are blocked,
    // otherwise their default action runs.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent), watch_(std::make_unique<Watch>())
{
    const sigset_t set = terminationSignals();
    // Non-blocking, so the read loop below ends once every pending signal is drained instead of
    // waiting.
    watch_->fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (watch_->fd < 0) {
        // Without the fd nothing would ever read the blocked signals: let them act again.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    watch_->notifier = std::make_unique<QSocketNotifier>(watch_->fd, QSocketNotifier::Read);
    connect(watch_->notifier.get(), &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info{};
        // One activation can cover several queued signals, so it reads until a read falls short.
        while (::read(watch_->fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            emit terminationRequested(static_cast<int>(info.ssi_signo));
    });
}

TerminationWatcher::~TerminationWatcher()
{
    // The notifier goes first, so it never watches a descriptor that is already closed.
    watch_->notifier.reset();
    if (watch_->fd >= 0)
        ::close(watch_->fd);
}

bool TerminationWatcher::isWatching() const
{
    return watch_->fd >= 0;
}

} // namespace tz58::platform
