// The console control handler. Windows calls it on a thread of its own; it hands the request to
// the watcher's thread through a queued call and returns at once.
#include "platform/termination_watcher.h"

#include <QMetaObject>
#include <atomic>
#include <csignal>
#include <windows.h>

namespace tz58::platform
{

namespace
{
// The handler has no context argument, so the one watcher a process has is found here.
std::atomic<TerminationWatcher *> activeWatcher{nullptr};

BOOL WINAPI consoleControlHandler(DWORD event)
{
    TerminationWatcher *watcher = activeWatcher.load();
    if (!watcher)
        return FALSE;
    const int number = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    QMetaObject::invokeMethod(
        watcher, [watcher, number] { emit watcher->terminationRequested(number); }, Qt::QueuedConnection);
    return TRUE;
}
} // namespace

struct TerminationWatcher::Watch {
    bool installed = false;
};

void prepareTerminationWatch() {}

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent), watch_(std::make_unique<Watch>())
{
    TerminationWatcher *none = nullptr;
    if (!activeWatcher.compare_exchange_strong(none, this))
        return;
    watch_->installed = ::SetConsoleCtrlHandler(consoleControlHandler, TRUE) != 0;
    if (!watch_->installed)
        activeWatcher.store(nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    if (watch_->installed) {
        ::SetConsoleCtrlHandler(consoleControlHandler, FALSE);
        activeWatcher.store(nullptr);
    }
}

bool TerminationWatcher::isWatching() const
{
    return watch_->installed;
}

} // namespace tz58::platform
