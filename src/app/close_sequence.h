// What happens when the user closes the main window: the close itself is always refused; while
// downloads run, the user is first asked whether to stop them (No gives the close up and they go
// on; Yes stops them, and what each controller got is kept); then the link of the current kind
// is re-opened, unsaved work is settled (asked about and saved, or the close given up), the user
// is asked "要关闭程序吗？", and on Yes the controller is restarted (F4 twice) and the program
// ends 644 ms later, once the link cycles have sent those frames and the serial port is closed.
// On No the program goes on.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace tz58
{

class LinkManager;
class MessageService;

class CloseSequence : public QObject
{
    Q_OBJECT
public:
    // Time from the restart's F4 frames being queued to the end of the program.
    static constexpr qint64 QuitAfterMs = 644;
    static QString Question() { return QStringLiteral("要关闭程序吗？"); }

    // The downloads running when the close begins: the controllers still being downloaded to,
    // and those among them that a stop leaves without a complete show (their old show is
    // already erased or being overwritten).
    struct RunningDownloads {
        int controllers = 0;
        int withoutCompleteShow = 0;
    };
    // Asked before anything else while downloads run; `where` names the report of the run.
    static QString StopQuestion(const RunningDownloads &running, const QString &where);
    // Adds one line (with the date and time in front) to the download log at `path`; false when
    // it could not be written.
    static bool appendLogLine(const QString &path, const QString &line);

    // The manager and the message service must outlive the sequence.
    CloseSequence(LinkManager &manager, MessageService &messages, QObject *parent = nullptr);

    // Asked right before the close question; false gives the close up (cancelled()). Without
    // it nothing is asked.
    void setUnsavedCheck(std::function<bool()> check) { unsavedCheck_ = std::move(check); }
    // Says which downloads run, and stops them (keeping the report of the run); `where` names
    // where that report goes. Without it no download is asked about.
    struct DownloadHooks {
        std::function<RunningDownloads()> running;
        std::function<void()> stop;
        std::function<QString()> where;
    };
    void setDownloadHooks(DownloadHooks hooks) { downloads_ = std::move(hooks); }

    // Runs the sequence for a refused close request. Ignored while the question is open or the
    // program is already ending, so a second close request does not ask twice.
    void run();

    bool asking() const { return asking_; }
    bool ending() const { return ending_; }

signals:
    // No: the program goes on.
    void declined();
    // The unsaved work was not settled (取消, or its save failed), or the downloads were not to be
    // stopped: the program goes on as it was.
    void cancelled();
    // Yes: the restart has started; the window is to be taken out of use.
    void accepted();
    // The restart frames have left and the serial port is closed: the program is to end now.
    void quitRequested();

private:
    void onRestartFinished();

    LinkManager &manager_;
    MessageService &messages_;
    std::function<bool()> unsavedCheck_;
    DownloadHooks downloads_;
    bool asking_ = false;
    bool ending_ = false;
};

} // namespace tz58
