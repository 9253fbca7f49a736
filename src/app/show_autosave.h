// ShowAutosave: while the show is modified, writes it every period (two minutes unless set.ini
// says otherwise) to a recovery file in the settings folder, so that a crash, a kill or a dead
// battery costs at most that much work. The recovery file is an ordinary show file written
// atomically. It is removed once the show is no longer modified (saved, loaded or undone back to
// its stored state) and when the program ends through its close sequence.
//
// Every running copy of the tool has a recovery file of its own, locked to its process for as
// long as it runs: the first copy "自动保存.TZ58", a second one started beside it
// "自动保存-2.TZ58", and so on. A recovery file whose lock no running copy holds was left by a
// copy that ended without its close sequence; only such files are offered at start-up, and a
// file another running copy holds is never read, offered or removed.
//
// A write that fails is told once (failureChanged) and tried again every period; the notice
// goes when a write works again or nothing is at risk any more.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tz58
{

class Clock;
class DeviceImage;
class ShowData;
class ShowDocument;

class ShowAutosave final : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 DefaultPeriodSeconds = 120;
    static constexpr qint64 MaxPeriodSeconds = qint64(24) * 3600;
    // How many copies of the tool may keep a recovery file in one folder at once.
    static constexpr int MaxCopies = 64;
    // The set.ini key that sets the period in seconds (1 to MaxPeriodSeconds).
    static QString PeriodKey() { return QStringLiteral("自动保存秒数"); }
    // The recovery file of the first copy, and that of copy n (1-based).
    static QString FileName() { return QStringLiteral("自动保存.TZ58"); }
    static QString fileName(int copy);
    static QString RecoveryQuestion() { return QStringLiteral("发现未保存的演出，是否恢复？"); }
    // What the main window shows while the writes fail.
    static QString failureNotice(const QString &message)
    {
        return QStringLiteral("自动保存失败：") + message;
    }
    // The period stored in the set.ini at `settingsPath`, or the default for a missing or
    // unusable value.
    static qint64 periodMsFromSettings(const QString &settingsPath);

    // Tells whether the show changed since the last call that returned the same value (the
    // undo history's revision); without it every period writes anew.
    using Revision = std::function<quint64()>;

    // Everything given must outlive the autosave. It takes the first recovery file in `folder`
    // that no file and no running copy occupies, and locks it. The first write is due one period
    // after the show becomes modified.
    ShowAutosave(const ShowData &show, ShowDocument &document, const DeviceImage &image, const Clock &clock,
                 QString folder, qint64 periodMs, Revision revision = {}, QObject *parent = nullptr);
    ~ShowAutosave() override;

    // This copy's recovery file.
    const QString &recoveryPath() const { return path_; }
    qint64 periodMs() const { return periodMs_; }

    // Run often (the application tick does): writes the recovery file when it is due.
    void tick();
    // Removes this copy's recovery file and waits for the next modification.
    void discard();

    // The recovery files in the folder that no running copy holds, newest first. They stay
    // locked to this copy until adopted, dropped or released, so a copy started at the same
    // time does not offer them too.
    QStringList claimOrphans();
    // Reads recovery file `path` into `show`. An empty text when it was read; otherwise the
    // message to show, with the show left as it was.
    static QString restore(const QString &path, ShowData &show, DeviceImage &image);
    // The claimed orphan `path` now holds this copy's show: it becomes this copy's recovery
    // file, and the file this copy had goes.
    void adopt(const QString &path);
    // Removes the claimed orphan `path`.
    void dropOrphan(const QString &path);
    // Lets go of the orphans still claimed; their files stay for the next start.
    void releaseOrphans();

    // The failure notice while writes fail; empty otherwise.
    const QString &failure() const { return failure_; }

signals:
    // A write failed: the recovery file holds an older state, or none.
    void writeFailed(const QString &message);
    // The failure notice came or went (empty).
    void failureChanged(const QString &notice);

private:
    struct Claim {
        QString path;
        std::unique_ptr<QLockFile> lock;
    };

    void documentChanged();
    void takeFreeFile();
    void setFailure(const QString &notice);
    // A lock on recovery file `path` when no running copy holds it.
    static std::unique_ptr<QLockFile> lockFor(const QString &path);

    const ShowData &show_;
    ShowDocument &document_;
    const DeviceImage &image_;
    const Clock &clock_;
    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<Claim> orphans_;
    qint64 periodMs_;
    Revision revision_;
    std::optional<qint64> dueAtMs_;
    std::optional<quint64> writtenRevision_;
    QString failure_;
};

} // namespace tz58
