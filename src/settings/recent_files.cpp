// The recent show files.
#include "settings/recent_files.h"

#include "settings/settings_file.h"

#include <utility>
#include <vector>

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

QStringList RecentFiles::fileKeys()
{
    QStringList keys;
    for (int i = 1; i <= MaxCount; ++i)
        keys << fileKey(i);
    return keys;
}

QStringList RecentFiles::paths() const
{
    QStringList result;
    for (const QString &path : readSettings(settingsPath_, fileKeys())) {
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
    // Only the keys whose value changes are set, all in one rewrite of set.ini: the list changes
    // as a whole, and a change costs one read and one write however many entries move.
    const QStringList keys = fileKeys();
    const QStringList stored = readSettings(settingsPath_, keys);
    std::vector<std::pair<QString, QString>> changes;
    for (int i = 0; i < MaxCount; ++i) {
        const QString value = i < paths.size() ? paths.at(i) : QString();
        if (stored.value(i) != value)
            changes.emplace_back(keys.at(i), value);
    }
    if (!changes.empty())
        writeSettings(settingsPath_, changes);
}

} // namespace tz58
