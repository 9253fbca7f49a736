// ShowAutosave: while the show is modified, writes it every period (two minutes unless set.ini
// says otherwise) to a recovery file in the settings folder, so that a crash, a kill or a dead
// battery costs at most that much work. The recovery file is an ordinary show file written
// atomically. It is removed once the show is no longer modified (saved, loaded, downloaded or
// undone back to its stored state) and when the program ends through its close sequence; one
// found at start-up is what the last run left unsaved.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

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
    // The set.ini key that sets the period in seconds (1 to MaxPeriodSeconds).
    static QString PeriodKey() { return QStringLiteral("自动保存秒数"); }
    static QString FileName() { return QStringLiteral("自动保存.TZ58"); }
    static QString RecoveryQuestion() { return QStringLiteral("发现未保存的演出，是否恢复？"); }
    // The period stored in the set.ini at `settingsPath`, or the default for a missing or
    // unusable value.
    static qint64 periodMsFromSettings(const QString &settingsPath);

    // Tells whether the show changed since the last call that returned the same value (the
    // undo history's revision); without it every period writes anew.
    using Revision = std::function<quint64()>;

    // Everything given must outlive the autosave. The first write is due one period after the
    // show becomes modified.
    ShowAutosave(const ShowData &show, ShowDocument &document, const DeviceImage &image, const Clock &clock,
                 QString recoveryPath, qint64 periodMs, Revision revision = {}, QObject *parent = nullptr);

    const QString &recoveryPath() const { return path_; }
    qint64 periodMs() const { return periodMs_; }

    // Run often (the application tick does): writes the recovery file when it is due.
    void tick();
    // Removes the recovery file and waits for the next modification.
    void discard();

    // True when a recovery file is there.
    bool hasRecovery() const;
    // Reads the recovery file into `show`. An empty text when it was read; otherwise the
    // message to show, with the show left as it was.
    QString restore(ShowData &show, DeviceImage &image) const;

signals:
    // A write failed: the recovery file holds an older state, or none.
    void writeFailed(const QString &message);

private:
    void documentChanged();

    const ShowData &show_;
    ShowDocument &document_;
    const DeviceImage &image_;
    const Clock &clock_;
    QString path_;
    qint64 periodMs_;
    Revision revision_;
    std::optional<qint64> dueAtMs_;
    std::optional<quint64> writtenRevision_;
};

} // namespace tz58
