// End-to-end tests of the live preview against tz58-sim over Wi-Fi, with the real scheduler: with
// a program open the simulator receives live frames, a level typed into a value box reaches it
// within one cycle, docking another window stops the frames, and a run sends the faded levels
// step after step. The simulator stamps each frame on the same monotonic clock as the tool's.
#include "../support/sim_process.h"
#include "editor/widgets/program_editor_window.h"
#include "editor/widgets/run_window.h"
#include "tool_fixture.h"

#include <QLineEdit>
#include <QPushButton>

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
        QTRY_VERIFY_WITH_TIMEOUT(rig.connected(), 5000);

        // The scene window sends nothing.
        rig.tool.action(QStringLiteral("CD场景编辑"))->trigger();
        const qint64 scenes = rig.tool.clock.nowMs();
        QTest::qWait(400);
        QVERIFY(rig.framesAfter(scenes + 20).empty());

        rig.openProgramOne();
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeEditing);
        rig.click(QStringLiteral("Command加一步"));
        rig.click(QStringLiteral("Command灯具_1"));
        QCOMPARE(rig.tool.editing.CurrentFixture, 1);
        QCOMPARE(rig.tool.editing.CurrentStep, 1);
        const qint64 opened = rig.tool.clock.nowMs();
        QTRY_VERIFY_WITH_TIMEOUT(rig.framesAfter(opened).size() >= 2, 10000);
        QCOMPARE(rig.framesAfter(opened).back().level(Address), 0);

        // A typed level shows in the next frame: at most one frame built before it arrives later.
        auto *value = rig.window->programEditorWindow().findChild<QLineEdit *>(QStringLiteral("Text数值_1"));
        QVERIFY(value && value->isVisible());
        const qint64 typed = rig.tool.clock.nowMs();
        value->setText(QStringLiteral("200"));
        QCOMPARE(rig.tool.show->ChannelValue(1, 1, 1, 1), 200);
        QTRY_VERIFY_WITH_TIMEOUT(
            !rig.framesAfter(typed).empty() && rig.framesAfter(typed).back().level(Address) == 200, 2000);
        const std::vector<DmxFrame> after = rig.framesAfter(typed);
        const auto first = std::find_if(after.begin(), after.end(),
                                        [](const DmxFrame &f) { return f.level(Address) == 200; });
        QVERIFY(first - after.begin() <= 1);
        QVERIFY2(first->ms - typed <= 250, qPrintable(QString::number(first->ms - typed)));
        for (auto f = first; f != after.end(); ++f)
            QCOMPARE(f->level(Address), 200);

        // Docking another window stops the stream: only a frame already queued may still come.
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeOther);
        const qint64 docked = rig.tool.clock.nowMs();
        QTest::qWait(600);
        QVERIFY(rig.framesAfter(docked).size() <= 1);
        QVERIFY(rig.framesAfter(docked + 150).empty());

        // Opening the program again starts it again.
        rig.openProgramOne();
        const qint64 reopened = rig.tool.clock.nowMs();
        QTRY_VERIFY_WITH_TIMEOUT(rig.framesAfter(reopened).size() >= 2, 10000);
        QCOMPARE(rig.framesAfter(reopened).back().level(Address), 200);
    }

    void aRunSendsTheFadedLevels()
    {
        Rig rig;
        QVERIFY2(rig.started, "tz58-sim did not start");
        QTRY_VERIFY_WITH_TIMEOUT(rig.connected(), 5000);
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
        QTest::qWait(300); // the live frames carry it too by now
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
        QTRY_VERIFY_WITH_TIMEOUT(levels().size() >= run.size() + 1, 6000);
        const QList<int> seen = levels();
        // A live frame queued before the start may still arrive first.
        const qsizetype first = seen.indexOf(run.first());
        QVERIFY2(first == 0 || first == 1, qPrintable(QString::number(first)));
        QCOMPARE(seen.mid(first, run.size()), run);
        for (const DmxFrame &f : rig.framesAfter(started))
            QCOMPARE(f.level(Address + 1), 9);

        QTest::mouseClick(rig.window->runWindow().findChild<QPushButton *>(QStringLiteral("Command停止")),
                          Qt::LeftButton);
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeEditing);
        const qint64 stopped = rig.tool.clock.nowMs();
        QTRY_VERIFY_WITH_TIMEOUT(rig.framesAfter(stopped).size() >= 2, 10000);
        // The live frame of the edited step again.
        const int step = rig.tool.editing.CurrentStep;
        QCOMPARE(rig.framesAfter(stopped).back().level(Address), int(show.ChannelValue(1, 1, step, 1)));
    }
};

QTEST_MAIN(TestLivePreviewSim)
#include "tst_live_preview_sim.moc"
