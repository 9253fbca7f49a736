// End-to-end tests of the live preview against tz58-sim over Wi-Fi, with the real scheduler: with
// a program open the simulator receives live frames, a level typed into a value box reaches it
// with the next frame, docking another window stops the frames, and a run sends the faded levels
// step after step. The simulator stamps each frame on the same monotonic clock as the tool's.
#include "../support/sim_process.h"
#include "common/command_codes.h"
#include "editor/widgets/program_editor_window.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"
#include "preview/widgets/run_window.h"
#include "tool_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace tz58;
using namespace tz58::test;

namespace
{

constexpr int Address = 10;

// One "dmx frame" line of the simulator.
struct DmxFrame {
    qint64 ms = 0;
    std::map<int, int> levels; // channels above 0
    int level(int channel) const
    {
        const auto found = levels.find(channel);
        return found == levels.end() ? 0 : found->second;
    }
};

std::vector<DmxFrame> dmxFrames(const QStringList &lines)
{
    std::vector<DmxFrame> frames;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("dmx frame ")))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        DmxFrame frame;
        frame.ms = parts.value(2).toLongLong();
        for (const QString &pair : parts.mid(3)) {
            const QStringList cl = pair.split(QLatin1Char('='));
            if (cl.size() == 2)
                frame.levels[cl[0].toInt()] = cl[1].toInt();
        }
        frames.push_back(frame);
    }
    return frames;
}

// The level of DMX `channel` in each live frame (command 51) that a frameSent spy recorded from
// its `from`-th signal on.
QList<int> liveLevels(const QSignalSpy &sent, qsizetype from, int channel)
{
    // Header, length (2 bytes), the command, then the 512 levels.
    constexpr qsizetype CommandPos = FrameHeaderSize + 2;
    QList<int> levels;
    for (qsizetype i = from; i < sent.size(); ++i) {
        const QByteArray frame = sent.at(i).at(0).toByteArray();
        if (frame.size() > CommandPos + channel && quint8(frame[CommandPos]) == LiveFrameCode)
            levels << quint8(frame[CommandPos + channel]);
    }
    return levels;
}
int liveFrames(const QSignalSpy &sent)
{
    return int(liveLevels(sent, 0, 1).size());
}

struct Rig {
    Rig()
    {
        started = sim.startTcp({QStringLiteral("--dmx-log")});
        tool.writeWifiSettings(sim.port());
        window = &tool.start();
        tool.action(QStringLiteral("CDWifi连接"))->trigger();
        tool.show->FixtureStartAddress[1] = Address;
        tool.show->FixtureChannelCount[1] = 4;
    }
    bool connected() const { return window->windowTitle() == QStringLiteral("[已连接-Wifi]TZ-58S A10"); }
    // The scene window, then a right press on the first no-bass program.
    void openProgramOne()
    {
        tool.action(QStringLiteral("CD场景编辑"))->trigger();
        QPushButton *b = window->sceneWindow().programButton({SceneButtonArray::NoBassSwitch, 1});
        QTest::mousePress(b, Qt::RightButton);
        QTest::mouseRelease(b, Qt::RightButton);
    }
    void click(const QString &name) const
    {
        QTest::mouseClick(window->programEditorWindow().findChild<QPushButton *>(name), Qt::LeftButton);
    }
    std::vector<DmxFrame> framesAfter(qint64 ms) const
    {
        std::vector<DmxFrame> after;
        for (const DmxFrame &f : dmxFrames(sim.lines()))
            if (f.ms > ms)
                after.push_back(f);
        return after;
    }

    SimProcess sim;
    bool started = false;
    ToolFixture tool;
    MainWindow *window = nullptr;
};

} // namespace

class TestLivePreviewSim : public QObject
{
    Q_OBJECT
private slots:
    void liveFramesFollowTheEditorAndStopWhenAnotherWindowIsDocked()
    {
        Rig rig;
        QVERIFY2(rig.started, "tz58-sim did not start");
        QTRY_VERIFY_WITH_TIMEOUT(rig.connected(), 30000);
        QSignalSpy sent(&rig.tool.link.protocol(), &FrameProtocol::frameSent);

        // The scene window sends nothing, however many preview cycles run.
        rig.tool.action(QStringLiteral("CD场景编辑"))->trigger();
        QVERIFY(rig.tool.waitForPreviewCycles(2));
        QCOMPARE(liveFrames(sent), 0);

        rig.openProgramOne();
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeEditing);
        rig.click(QStringLiteral("Command加一步"));
        rig.click(QStringLiteral("Command灯具_1"));
        QCOMPARE(rig.tool.editing.CurrentFixture, 1);
        QCOMPARE(rig.tool.editing.CurrentStep, 1);
        const qint64 opened = rig.tool.clock.nowMs();
        QTRY_VERIFY_WITH_TIMEOUT(rig.framesAfter(opened).size() >= 2, 30000);
        QCOMPARE(rig.framesAfter(opened).back().level(Address), 0);

        // A typed level shows in the next frame: at most one frame built before it leaves later.
        auto *value = rig.window->programEditorWindow().findChild<QLineEdit *>(QStringLiteral("Text数值_1"));
        QVERIFY(value && value->isVisible());
        const qsizetype typed = sent.size();
        value->setText(QStringLiteral("200"));
        QCOMPARE(rig.tool.show->ChannelValue(1, 1, 1, 1), 200);
        QTRY_VERIFY_WITH_TIMEOUT(liveLevels(sent, typed, Address).contains(200), 30000);
        QVERIFY(rig.tool.waitForPreviewCycles(2));
        const QList<int> levels = liveLevels(sent, typed, Address);
        QVERIFY2(levels.indexOf(200) <= 1, qPrintable(QString::number(levels.indexOf(200))));
        for (qsizetype i = levels.indexOf(200); i < levels.size(); ++i)
            QCOMPARE(levels[i], 200);
        QTRY_VERIFY_WITH_TIMEOUT(rig.framesAfter(opened).back().level(Address) == 200, 30000);

        // Docking another window stops the stream: after two more preview cycles, each of which
        // would have queued a frame, at most the one frame already queued has left.
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeOther);
        const int beforeDocking = liveFrames(sent);
        QVERIFY(rig.tool.waitForPreviewCycles(2));
        const int stopped = liveFrames(sent);
        QVERIFY2(stopped - beforeDocking <= 1, qPrintable(QString::number(stopped - beforeDocking)));
        QVERIFY(rig.tool.waitForPreviewCycles(2));
        QCOMPARE(liveFrames(sent), stopped);
        // The simulator received exactly the live frames the tool sent.
        QTRY_COMPARE_WITH_TIMEOUT(int(dmxFrames(rig.sim.lines()).size()), stopped, 30000);

        // Opening the program again starts it again.
        rig.openProgramOne();
        const qint64 reopened = rig.tool.clock.nowMs();
        QTRY_VERIFY_WITH_TIMEOUT(rig.framesAfter(reopened).size() >= 2, 30000);
        QCOMPARE(rig.framesAfter(reopened).back().level(Address), 200);
    }

    void aRunSendsTheFadedLevels()
    {
        Rig rig;
        QVERIFY2(rig.started, "tz58-sim did not start");
        QTRY_VERIFY_WITH_TIMEOUT(rig.connected(), 30000);
        rig.openProgramOne();
        rig.click(QStringLiteral("Command加一步"));
        rig.click(QStringLiteral("Command加一步"));
        ShowData &show = *rig.tool.show;
        QCOMPARE(show.ProgramStepCount[1], 2);
        // Step 1 fades channel 1 from 0 to 255 over 10 cycles; step 2 holds 255 for 5.
        show.StepDuration[1][1] = 10;
        show.StepDuration[1][2] = 5;
        show.ChannelValue(1, 1, 2, 1) = 255;
        show.ChannelFade(1, 1, 1, 1) = 1;
        // A channel without fade flag steps from level to level; here both steps hold 9.
        show.ChannelValue(1, 1, 1, 2) = 9;
        show.ChannelValue(1, 1, 2, 2) = 9;
        // A preview cycle after these edits has built its frame and a link cycle has sent it, so a
        // live frame that arrives after the start carries them too.
        QVERIFY(rig.tool.waitForPreviewCycles(1));
        rig.click(QStringLiteral("Command运行"));
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeRunning);
        QCOMPARE(rig.window->dockedWindow()->objectName(), QStringLiteral("Form演示DMX512"));
        const qint64 started = rig.tool.clock.nowMs();

        // Ticks 2..9 of step 1, the four ticks of step 2, then step 1 again from tick 1.
        const QList<int> run{51, 76, 102, 127, 153, 178, 204, 229, 255, 255, 255, 255, 25, 51, 76};
        auto levels = [&] {
            QList<int> seen;
            for (const DmxFrame &f : rig.framesAfter(started))
                seen << f.level(Address);
            return seen;
        };
        // Live frames of the edited step sent before the start may still arrive first, some perhaps
        // built before the edits above; how many depends on how far the link was behind, so they
        // are checked by their level.
        const int liveLevel = show.ChannelValue(1, 1, rig.tool.editing.CurrentStep, 1);
        QVERIFY(liveLevel != run.first());
        QTRY_VERIFY_WITH_TIMEOUT(levels().indexOf(run.first()) >= 0 &&
                                     levels().size() >= levels().indexOf(run.first()) + run.size(),
                                 30000);
        const QList<int> seen = levels();
        const qsizetype first = seen.indexOf(run.first());
        for (qsizetype i = 0; i < first; ++i)
            QVERIFY2(seen[i] == liveLevel || seen[i] == 0, qPrintable(QString::number(seen[i])));
        QCOMPARE(seen.mid(first, run.size()), run);
        for (const DmxFrame &f : rig.framesAfter(started))
            QCOMPARE(f.level(Address + 1), 9);

        QTest::mouseClick(rig.window->runWindow().findChild<QPushButton *>(QStringLiteral("Command停止")),
                          Qt::LeftButton);
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeEditing);
        const qint64 stopped = rig.tool.clock.nowMs();
        QTRY_VERIFY_WITH_TIMEOUT(rig.framesAfter(stopped).size() >= 2, 30000);
        // The live frame of the edited step again.
        const int step = rig.tool.editing.CurrentStep;
        QCOMPARE(rig.framesAfter(stopped).back().level(Address), int(show.ChannelValue(1, 1, step, 1)));
    }
};

QTEST_MAIN(TestLivePreviewSim)
#include "tst_live_preview_sim.moc"
