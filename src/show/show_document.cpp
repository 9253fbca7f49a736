// The show's document state.
#include "show/show_document.h"

#include <QFileInfo>

namespace tz58
{

bool ShowDocument::isModified()
{
    // The flush is skipped while none has been set.
    if (flush_)
        flush_();
    return modified_;
}

QString ShowDocument::fileName() const
{
    return filePath_.isEmpty() ? QString() : QFileInfo(filePath_).fileName();
}

QString ShowDocument::captionSuffix() const
{
    QString suffix;
    if (!filePath_.isEmpty())
        suffix += QStringLiteral(" — ") + fileName();
    if (modified_)
        suffix += QStringLiteral(" *");
    return suffix;
}

void ShowDocument::update(bool modified, const QString &path)
{
    // Nothing is emitted when neither the flag nor the path changes, so listeners of changed()
    // only hear of real changes.
    if (modified == modified_ && path == filePath_)
        return;
    modified_ = modified;
    filePath_ = path;
    emit changed();
}

void ShowDocument::setModified(bool modified)
{
    update(modified, filePath_);
}

void ShowDocument::markLoaded(const QString &path)
{
    // replaced is emitted before the flag and path are updated, and on every load, even when the
    // flag and path already had these values.
    emit replaced(false);
    update(false, path);
}

void ShowDocument::markSaved(const QString &path)
{
    emit stored();
    update(false, path);
}

void ShowDocument::markReplaced(bool modified)
{
    emit replaced(modified);
    // The path is always emptied, so a show that was open from a file loses that file here.
    update(modified, QString());
}

} // namespace tz58
