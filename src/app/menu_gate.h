// The gating of the four menu entries that need a controller (read a show file, save it,
// download, scenes): disabled at start-up, enabled for the rest of the run once the controller
// has answered a handshake, or from the start when set.ini holds "直接测试" = "47". The download
// entry is also held off while a download runs, so that no second one can start, and so are the
// connect entries and buttons, so that the download's link stays as it is until it ends.
#pragma once

#include <QObject>
#include <QString>

namespace tz58
{

class MenuGate : public QObject
{
    Q_OBJECT
public:
    // The gated entries, in the order their state is set.
    enum class Entry { ReadShowFile, SaveShowFile, Download, SceneEdit };

    static QString DirectTestKey() { return QStringLiteral("直接测试"); }
    static QString DirectTestUnlockValue() { return QStringLiteral("47"); }

    explicit MenuGate(QString settingsPath, QObject *parent = nullptr);

    // Sets the four entries to `enable`. When "直接测试" reads exactly "47" (a missing or
    // unreadable file reads as empty), `enable` becomes true first, in the caller's variable too.
    void fun_开始不能看界面(bool &enable);

    void setDownloadRunning(bool running);

    bool unlocked() const { return unlocked_; }
    // The serial and Wi-Fi connects (menu entries and dialog buttons), not gated otherwise.
    bool connectEnabled() const { return !downloadRunning_; }
    bool isEnabled(Entry entry) const;

signals:
    void changed();

private:
    QString settingsPath_;
    bool unlocked_ = false;
    bool downloadRunning_ = false;
};

} // namespace tz58
