// The recent show files.
#include "settings/recent_files.h"

#include "settings/settings_file.h"

namespace tz58
{

namespace
{
// set.ini holds one value a line: a name with a line break in it cannot be kept there.
bool fitsOneLine(const QString &text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}
} // namespace

QStringList RecentFiles::paths() const
{
    QStringList result;
    for (int i = 1; i <= MaxCount; ++i) {
        const QString path = Fun_ReadSetting(settingsPath_, fileKey(i));
        if (!path.isEmpty() && !result.contains(path))
            result << path;
    }
    return result;
}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty() || !fitsOneLine(path))
        return;
    QStringList list = paths();
    list.removeAll(path);
    list.prepend(path);
    store(list);
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = paths();
    if (list.removeAll(path) > 0)
        store(list);
}

QString RecentFiles::lastFolder() const
{
    return Fun_ReadSetting(settingsPath_, FolderKey());
}

void RecentFiles::setLastFolder(const QString &folder)
{
    if (fitsOneLine(folder) && folder != lastFolder())
        Fun_WriteSetting(settingsPath_, FolderKey(), folder);
}

void RecentFiles::store(const QStringList &paths)
{
    // Only the keys whose value changes are written; set.ini is rewritten once for each.
    for (int i = 1; i <= MaxCount; ++i) {
        const QString value = i <= paths.size() ? paths.at(i - 1) : QString();
        if (Fun_ReadSetting(settingsPath_, fileKey(i)) != value)
            Fun_WriteSetting(settingsPath_, fileKey(i), value);
    }
}

} // namespace tz58
