// TerminationWatcher: turns the system's requests to stop a console program (SIGINT and SIGTERM on
// Linux, Ctrl+C, Ctrl+Break and closing the console on Windows) into a Qt signal delivered on the
// thread that made the watcher, so that no program code runs inside a signal handler.
#pragma once

#include <QObject>
#include <memory>

namespace tz58::platform
{

// Call first thing in main(), before any thread is started: on Linux it blocks SIGINT and SIGTERM
// in every thread so that only the watcher receives them. Does nothing on Windows.
void prepareTerminationWatch();

class TerminationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

    // False when the system refused; the requests then keep their default action (ending the
    // process).
    bool isWatching() const;

signals:
    // The signal's number on Linux; on Windows SIGINT for Ctrl+C and SIGTERM for the others.
    void terminationRequested(int signalNumber);

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace tz58::platform
