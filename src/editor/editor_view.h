// EditorView: what every control of the program editor window shows, as the editor's logic keeps
// it. The window applies it after each call into the logic (best by comparing with what it applied
// last, so a box the user is typing in is only rewritten when the logic changed its text). The
// knobs (FaderKnobs) and the fixture buttons (FixtureMarks) keep their own state beside it.
#pragma once

#include "show/show_data.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tz58
{

// One fader column: value box, fade tick and remark box (the track is FaderKnobs').
struct FaderColumnView {
    bool shown = false; // the column's four controls are visible
    QString valueText;  // Text数值
    bool fadeTicked = false;
    QString remark; // Text通道备注
};

// The patch fields under the fixture buttons.
struct PatchFieldsView {
    bool enabled = false; // the three fields and "设置"
    QString startAddress; // field of Combo起始地址
    QString channelCount; // field of Combo通道数
    QString remark;       // Text灯具备注
};

struct EditorView {
    QString programTitle;         // Label程序
    bool micShakeVisible = false; // Frame摇麦效果
    bool micShakeStay = false;    // Check摇麦持续
    bool micShakeOverlay = false; // Check摇麦叠加

    QString stepCountText;   // Label总步数, "共n步"
    QStringList stepItems;   // Combo当前步 items
    QString currentStepText; // Combo当前步 field

    // Selected entries; -1 = none. A stored value that a list cannot show leaves its entry as is.
    int runModeIndex = 0; // Combo模式
    int triggerIndex = 0; // Combo外部触发

    QString durationText;    // Text时长
    int durationScroll = 1;  // HScrol时长, always within 1..250
    QString durationSeconds; // Label时长显示, "24.5秒"

    int repeatCountIndex = -1;   // Combo重复次数, entry n holds "n"
    QStringList repeatStepItems; // Combo重复步数, "0".."CurrentStep"
    int repeatStepIndex = -1;

    // Combo步低音模式 and Label低音模式 are visible only for the trigger "低音触发".
    bool bassVisible = false;
    int bassModeIndex = 0;
    // Combo低音叠加步数: kept up to date but never shown.
    QStringList bassOverlayItems;
    int bassOverlayIndex = -1;

    QString copyCountText; // field of Combo复制步数

    std::array<FaderColumnView, ChannelsPerFixture + 1> faders{}; // 1..20
    PatchFieldsView patch;

    // FaderMask: character k is "1" when column k is shown.
    QString faderMask() const
    {
        QString mask(ChannelsPerFixture, QLatin1Char('0'));
        for (int k = 1; k <= ChannelsPerFixture; ++k)
            if (faders[std::size_t(k)].shown)
                mask[k - 1] = QLatin1Char('1');
        return mask;
    }
};

} // namespace tz58
