// The menu gating.
#include "app/menu_gate.h"

#include "settings/settings_file.h"

namespace tz58
{

MenuGate::MenuGate(QString settingsPath, QObject *parent)
    : QObject(parent), settingsPath_(std::move(settingsPath))
{
}

void MenuGate::fun_开始不能看界面(bool &enable)
{
    // The setting can turn a false argument into true, but never a true one into false.
    if (Fun_ReadSetting(settingsPath_, DirectTestKey()) == DirectTestUnlockValue())
        enable = true;
    unlocked_ = enable;
    // Emits even when the state is unchanged.
    emit changed();
}

void MenuGate::setDownloadRunning(bool running)
{
    // Setting the value it already has emits nothing.
    if (downloadRunning_ == running)
        return;
    downloadRunning_ = running;
    emit changed();
}

bool MenuGate::isEnabled(Entry entry) const
{
    // Download needs both the unlock and no running download.
    if (entry == Entry::Download)
        return unlocked_ && !downloadRunning_;
    return unlocked_;
}

} // namespace tz58
