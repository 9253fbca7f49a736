// Stand-ins for what the editor logic reads from and hands to the windows and the link: the
// send queue, the fixture buttons, the run host and the fader bank's boxes. Also a reader of
// queued live frames.
#pragma once

#include "common/hex_text.h"
#include "editor/fader_box_texts.h"
#include "preview/editor_mode_access.h"
#include "preview/live_frame.h"
#include "preview/run_engine.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <array>
#include <memory>

namespace tz58::testing
{

// Collects the commands handed to the queue.
struct QueueRecorder {
    QStringList commands;
    CommandSink sink()
    {
        return [this](const QString &hex) { commands << hex; };
    }
};

// The 512 levels of a queued "51" command, channel 1 at index 0; empty when it is not one.
inline QByteArray frameLevels(const QString &command)
{
    const auto bytes = hexToBytes(command);
    if (!bytes || bytes->size() != 513 || static_cast<quint8>(bytes->front()) != 0x51)
        return {};
    return bytes->mid(1);
}

// The fixture buttons: their weights and how many times a font was written.
struct FakeButtonFonts final : FixtureButtonFonts {
    std::array<bool, FixtureCount + 1> bold{};
    int writes = 0;
    bool isBold(int fixture) const override { return bold[std::size_t(fixture)]; }
    void setBold(int fixture, bool b) override
    {
        bold[std::size_t(fixture)] = b;
        ++writes;
    }
};

// The windows around the run: docking sets EditorMode 0 as the real docking does.
struct FakeRunHost final : RunHost {
    explicit FakeRunHost(EditorModeAccess &mode) : mode(mode) {}
    EditorModeAccess &mode;
    QStringList calls;
    QStringList messages;
    RunDisplay shown;
    int displays = 0;
    void dockRunWindow() override
    {
        calls << "dock run";
        mode.setEditorMode(EditorModeOther);
    }
    void dockEditorWindow() override
    {
        calls << "dock editor";
        mode.setEditorMode(EditorModeOther);
    }
    void showMessage(const QString &text) override
    {
        calls << "message";
        messages << text;
    }
    void showRunDisplay(const RunDisplay &display) override
    {
        shown = display;
        ++displays;
    }
};

// The label and value boxes of the fader bank, channel 1..20.
struct FakeBoxes final : FaderBoxTexts {
    std::array<QString, 21> labels;
    std::array<QString, 21> values;
    QString channelLabel(int channel) const override { return labels.at(std::size_t(channel)); }
    QString valueText(int channel) const override { return values.at(std::size_t(channel)); }
    // Applies writes as the window would.
    void apply(const ValueBoxWrites &writes)
    {
        for (const ValueBoxWrite &w : writes)
            values.at(std::size_t(w.channel)) = w.text;
    }
};

// Labels given as channel -> text.
inline FakeBoxes boxesWithLabels(const QMap<int, QString> &labels)
{
    FakeBoxes boxes;
    for (auto it = labels.begin(); it != labels.end(); ++it)
        boxes.labels.at(std::size_t(it.key())) = it.value();
    return boxes;
}

// Patches fixture f at `address` and gives it `levels` in (program, step).
inline void patch(ShowData &show, int program, int step, int f, int address, const QList<int> &levels)
{
    show.FixtureStartAddress[f] = Integer(address);
    show.FixtureChannelCount[f] = Integer(levels.size());
    for (int j = 1; j <= levels.size() && j <= ChannelsPerFixture; ++j)
        show.ChannelValue(program, f, step, j) = Integer(levels[j - 1]);
}

} // namespace tz58::testing
