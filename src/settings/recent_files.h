// The show files the user worked with, kept in set.ini for the next run: the last shows loaded
// or saved (newest first, at most MaxCount) and the folder the file dialogs last used. They live
// under keys of their own, so the tool's other settings stay as they are.
#pragma once

#include <QString>
#include <QStringList>

namespace tz58
{

class RecentFiles
{
public:
    static constexpr int MaxCount = 8;
    // The keys: "最近文件1" (newest) to "最近文件8", and "上次文件夹".
    static QString fileKey(int index) { return QStringLiteral("最近文件%1").arg(index); }
    static QString FolderKey() { return QStringLiteral("上次文件夹"); }

    explicit RecentFiles(QString settingsPath) : settingsPath_(std::move(settingsPath)) {}

    // The remembered shows, newest first; empty values and repeats are skipped.
    QStringList paths() const;
    // `path` becomes the newest entry (moved up when it was listed already); the oldest beyond
    // MaxCount drops out. A path with a line break is not kept.
    void add(const QString &path);
    // Takes `path` out of the list.
    void remove(const QString &path);

    // The folder the file dialogs used last, empty when none is stored.
    QString lastFolder() const;
    void setLastFolder(const QString &folder);

private:
    static QStringList fileKeys();
    void store(const QStringList &paths);

    QString settingsPath_;
};

} // namespace tz58
