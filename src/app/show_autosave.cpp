// The autosave.
#include "app/show_autosave.h"

#include "app/tool_texts.h"
#include "common/clock.h"
#include "settings/settings_file.h"
#include "show/show_document.h"
#include "show/show_file.h"

#include <QFile>
#include <QFileInfo>

namespace tz58
{

qint64 ShowAutosave::periodMsFromSettings(const QString &settingsPath)
{
    bool ok = false;
    const qint64 seconds = Fun_ReadSetting(settingsPath, PeriodKey()).trimmed().toLongLong(&ok);
    if (!ok || seconds < 1 || seconds > MaxPeriodSeconds)
        return DefaultPeriodSeconds * 1000;
    return seconds * 1000;
}

ShowAutosave::ShowAutosave(const ShowData &show, ShowDocument &document, const DeviceImage &image,
                           const Clock &clock, QString recoveryPath, qint64 periodMs, Revision revision,
                           QObject *parent)
    : QObject(parent), show_(show), document_(document), image_(image), clock_(clock),
      path_(std::move(recoveryPath)), periodMs_(periodMs > 0 ? periodMs : DefaultPeriodSeconds * 1000),
      revision_(std::move(revision))
{
    connect(&document_, &ShowDocument::changed, this, &ShowAutosave::documentChanged);
    // A recovery file already there is left alone: it is the last run's, offered at start-up.
    if (document_.modifiedFlag())
        dueAtMs_ = clock_.nowMs() + periodMs_;
}

void ShowAutosave::documentChanged()
{
    if (!document_.modifiedFlag()) {
        // Saved, loaded, downloaded or undone to the stored state: nothing is at risk.
        if (dueAtMs_ || QFileInfo::exists(path_))
            discard();
        return;
    }
    if (!dueAtMs_)
        dueAtMs_ = clock_.nowMs() + periodMs_;
}

void ShowAutosave::tick()
{
    if (!dueAtMs_ || clock_.nowMs() < *dueAtMs_)
        return;
    dueAtMs_ = clock_.nowMs() + periodMs_;
    const std::optional<quint64> revision = revision_ ? std::optional(revision_()) : std::nullopt;
    if (revision && revision == writtenRevision_ && QFileInfo::exists(path_))
        return;
    if (const ShowProblem problem = Fun_SaveShowFile(path_, show_, image_); problem.failed()) {
        writtenRevision_.reset();
        emit writeFailed(showProblemText(problem));
        return;
    }
    writtenRevision_ = revision;
}

void ShowAutosave::discard()
{
    dueAtMs_.reset();
    writtenRevision_.reset();
    QFile::remove(path_);
}

bool ShowAutosave::hasRecovery() const
{
    return QFileInfo(path_).isFile();
}

QString ShowAutosave::restore(ShowData &show, DeviceImage &image) const
{
    return showProblemText(Fun_LoadShowFile(path_, show, image));
}

} // namespace tz58
