// The autosave.
#include "app/show_autosave.h"

#include "app/tool_texts.h"
#include "common/clock.h"
#include "settings/settings_file.h"
#include "show/show_document.h"
#include "show/show_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tz58
{

namespace
{
QString lockPath(const QString &path)
{
    // The lock sits beside its file, e.g. "自动保存.TZ58.lock".
    return path + QStringLiteral(".lock");
}
} // namespace

QString ShowAutosave::fileName(int copy)
{
    // Copy 1, or any number at or below 1, gives "自动保存.TZ58". Copy 3 gives "自动保存-3.TZ58".
    return copy <= 1 ? FileName() : QStringLiteral("自动保存-%1.TZ58").arg(copy);
}

qint64 ShowAutosave::periodMsFromSettings(const QString &settingsPath)
{
    bool ok = false;
    // For example, "90" gives 90000 ms. "0", "abc", or more than 86400 seconds gives 120000 ms.
    const qint64 seconds = Fun_ReadSetting(settingsPath, PeriodKey()).trimmed().toLongLong(&ok);
    if (!ok || seconds < 1 || seconds > MaxPeriodSeconds)
        return DefaultPeriodSeconds * 1000;
    return seconds * 1000;
}

// A periodMs of zero or less is replaced by the default of 120000 ms.
ShowAutosave::ShowAutosave(const ShowData &show, ShowDocument &document, const DeviceImage &image,
                           const Clock &clock, QString folder, qint64 periodMs, Revision revision,
                           QObject *parent)
    : QObject(parent), show_(show), document_(document), image_(image), clock_(clock),
      folder_(std::move(folder)), periodMs_(periodMs > 0 ? periodMs : DefaultPeriodSeconds * 1000),
      revision_(std::move(revision))
{
    takeFreeFile();
    connect(&document_, &ShowDocument::changed, this, &ShowAutosave::documentChanged);
    // A show that is already modified when the autosave is built gets its first write due one
    // period from now.
    if (document_.modifiedFlag())
        dueAtMs_ = clock_.nowMs() + periodMs_;
}

ShowAutosave::~ShowAutosave() = default;

std::unique_ptr<QLockFile> ShowAutosave::lockFor(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(lockPath(path));
    // Only a process that has ended gives its lock up; however old, a lock held stays held.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait. A lock held by a running copy gives nullptr at once.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void ShowAutosave::takeFreeFile()
{
    const QDir dir(folder_);
    for (int copy = 1; copy <= MaxCopies; ++copy) {
        const QString path = dir.filePath(fileName(copy));
        // A file there is another copy's, running or left for the next start.
        if (QFileInfo::exists(path))
            continue;
        if (auto lock = lockFor(path)) {
            // The file may have been created between the first check and taking the lock. That
            // name is then another copy's, and the new lock is dropped at the end of the loop
            // pass.
            if (QFileInfo::exists(path))
                continue;
            path_ = path;
            lock_ = std::move(lock);
            return;
        }
    }
    // No lock could be had (a folder that may not be written, say): the first name without a
    // file. Its writes will fail and be told like any other failure.
    for (int copy = 1; copy <= MaxCopies; ++copy) {
        const QString path = dir.filePath(fileName(copy));
        if (!QFileInfo::exists(path) && !QFileInfo::exists(lockPath(path))) {
            path_ = path;
            return;
        }
    }
    // When all 64 names are taken, the name for copy 65 is used, without a lock.
    path_ = dir.filePath(fileName(MaxCopies + 1));
}

void ShowAutosave::documentChanged()
{
    if (!document_.modifiedFlag()) {
        // Saved, loaded or undone to the stored state: nothing is at risk.
        if (dueAtMs_ || QFileInfo::exists(path_))
            discard();
        return;
    }
    // Only the first change sets the due time. Later changes do not push it back, so steady
    // editing is still written once per period.
    if (!dueAtMs_)
        dueAtMs_ = clock_.nowMs() + periodMs_;
}

void ShowAutosave::tick()
{
    if (!dueAtMs_ || clock_.nowMs() < *dueAtMs_)
        return;
    // The next due time is set before writing, so a failed write is retried one period later.
    dueAtMs_ = clock_.nowMs() + periodMs_;
    const std::optional<quint64> revision = revision_ ? std::optional(revision_()) : std::nullopt;
    // The write is skipped when this revision was already written and the file still exists. A
    // file removed from outside is written again.
    if (revision && revision == writtenRevision_ && QFileInfo::exists(path_))
        return;
    if (const ShowProblem problem = Fun_SaveShowFile(path_, show_, image_); problem.failed()) {
        // After a failure, the next due tick writes even when the revision has not changed.
        writtenRevision_.reset();
        const QString error = showProblemText(problem);
        emit writeFailed(error);
        setFailure(failureNotice(error));
        return;
    }
    // Without a Revision callback this stays nullopt, so every due tick writes.
    writtenRevision_ = revision;
    setFailure(QString());
}

void ShowAutosave::discard()
{
    dueAtMs_.reset();
    writtenRevision_.reset();
    // The lock is kept, so the name stays this copy's for the next modification.
    QFile::remove(path_);
    setFailure(QString());
}

void ShowAutosave::setFailure(const QString &notice)
{
    // An unchanged notice emits nothing, so a failure that keeps repeating is told once.
    if (notice == failure_)
        return;
    failure_ = notice;
    emit failureChanged(failure_);
}

QStringList ShowAutosave::claimOrphans()
{
    static const QRegularExpression name(QStringLiteral("^自动保存(-[0-9]+)?\\.TZ58$"));
    QFileInfoList found;
    // QDir::Time sorts newest first, and QDir::Hidden includes hidden files. Matching names are
    // "自动保存.TZ58" and "自动保存-N.TZ58", leaving out this copy's own file.
    for (const QFileInfo &file : QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time)) {
        if (!name.match(file.fileName()).hasMatch() ||
            file.absoluteFilePath() == QFileInfo(path_).absoluteFilePath())
            continue;
        // A file claimed by an earlier call is skipped, so calling again neither locks it twice
        // nor lists it twice.
        const bool claimed = std::any_of(orphans_.begin(), orphans_.end(),
                                         [&](const Claim &c) { return c.path == file.absoluteFilePath(); });
        if (claimed)
            continue;
        // Files whose lock another running copy holds are left out and never touched.
        if (auto lock = lockFor(file.absoluteFilePath()))
            orphans_.push_back({file.absoluteFilePath(), std::move(lock)});
    }
    QStringList paths;
    // The list holds every claim still held, including those from earlier calls.
    for (const Claim &claim : orphans_)
        paths << claim.path;
    return paths;
}

QString ShowAutosave::restore(const QString &path, ShowData &show, DeviceImage &image)
{
    return showProblemText(Fun_LoadShowFile(path, show, image));
}

void ShowAutosave::adopt(const QString &path)
{
    const auto claim =
        std::find_if(orphans_.begin(), orphans_.end(), [&](const Claim &c) { return c.path == path; });
    if (claim == orphans_.end())
        return;
    // This copy's own file is removed. Assigning lock_ then destroys the old QLockFile, which
    // releases its lock.
    QFile::remove(path_);
    path_ = claim->path;
    lock_ = std::move(claim->lock);
    orphans_.erase(claim);
    // Cleared so the next due tick writes to the adopted path even if the revision matches.
    writtenRevision_.reset();
}

void ShowAutosave::dropOrphan(const QString &path)
{
    const auto claim =
        std::find_if(orphans_.begin(), orphans_.end(), [&](const Claim &c) { return c.path == path; });
    if (claim == orphans_.end())
        return;
    // The file is removed while its lock is still held; erasing the claim destroys the lock.
    QFile::remove(claim->path);
    orphans_.erase(claim);
}

void ShowAutosave::releaseOrphans()
{
    // Destroying the claims releases their locks. The files are not removed.
    orphans_.clear();
}

} // namespace tz58
