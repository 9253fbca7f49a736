// Tests of the DMX monitor's cells: they follow each frame the preview cycle queues, show the
// fan and air-conditioner channels as masked (sent as 0) even where a fixture has a level, carry
// the fixture numbers and colours, and report only the channels that changed.
#include "../support/editor_fakes.h"
#include "../support/editor_fixture.h"
#include "pictures/dmx_monitor.h"
#include "preview/preview_cycle.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

namespace
{
constexpr int Program = 5;
constexpr int Step = 2;

QList<int> changedChannels(const DmxMonitor::Changes &changes)
{
    QList<int> channels;
    for (int c = 1; c <= DmxMonitor::Channels; ++c)
        if (changes.test(std::size_t(c)))
            channels.append(c);
    return channels;
}

// Fixture 1: RGB at 1..3; fixture 2: six dimmer channels at 10..15; fixture 3 overlapping it
// at 15..16. Fan 1 sits on 11, the air conditioner (three channels) on 14..16.
struct Bench {
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context{1, Program, Step, 0};
    Integer modeCell = EditorModeEditing;
    EditorModeCell mode{modeCell};
    QueueRecorder queue;
    FakeRunHost host{mode};
    PreviewCycle cycle{*show, context, mode, queue.sink(), host};
    DmxMonitor monitor;
    QList<int> lastChanges;
    int frames = 0;

    Bench()
    {
        buildProgram(*show, Program, 3);
        patchFixture(*show, 1, 1, 3);
        show->ChannelRemark[1][1] = QStringLiteral("r");
        show->ChannelRemark[1][2] = QStringLiteral("g");
        show->ChannelRemark[1][3] = QStringLiteral("b");
        patchFixture(*show, 2, 10, 6);
        patchFixture(*show, 3, 15, 2);
        show->FanAddress[1] = 11;
        show->AirConAddress = 14;
        show->AirConChannelCount = 3;
        setLevels(1, {200, 100, 0});
        setLevels(2, {10, 20, 30, 40, 50, 60});
        setLevels(3, {70, 80});
        cycle.setFrameListener([this](const PreviewFrame &frame) {
            ++frames;
            lastChanges = changedChannels(monitor.update(*show, frame));
        });
    }
    void setLevels(int f, const QList<int> &levels)
    {
        for (int c = 1; c <= levels.size(); ++c)
            show->ChannelValue(Program, f, Step, c) = Integer(levels[c - 1]);
    }
};
} // namespace

class TestDmxMonitor : public QObject
{
    Q_OBJECT
private slots:
    void cellsOfAFrame_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("fixture");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("overlapped");

        QTest::newRow("rgb fixture") << 1 << 200 << 1 << int(RoomChannel::None) << false;
        QTest::newRow("no fixture") << 9 << 0 << 0 << int(RoomChannel::None) << false;
        QTest::newRow("fixture channel") << 10 << 10 << 2 << int(RoomChannel::None) << false;
        QTest::newRow("fan masks a fixture channel") << 11 << 0 << 2 << int(RoomChannel::Fan1) << false;
        QTest::newRow("after the fan") << 12 << 30 << 2 << int(RoomChannel::None) << false;
        QTest::newRow("air conditioner") << 14 << 0 << 2 << int(RoomChannel::AirCon) << false;
        QTest::newRow("air conditioner on an overlap") << 15 << 0 << 3 << int(RoomChannel::AirCon) << true;
        QTest::newRow("last air conditioner channel") << 16 << 0 << 3 << int(RoomChannel::AirCon) << false;
        QTest::newRow("past everything") << 17 << 0 << 0 << int(RoomChannel::None) << false;
    }
    void cellsOfAFrame()
    {
        QFETCH(int, channel);
        QFETCH(int, level);
        QFETCH(int, fixture);
        QFETCH(int, room);
        QFETCH(bool, overlapped);
        Bench b;
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.frames, 1);
        const MonitorCell &cell = b.monitor.cell(channel);
        QCOMPARE(int(cell.level), level);
        QCOMPARE(int(cell.fixture), fixture);
        QCOMPARE(int(cell.room), room);
        QCOMPARE(cell.overlapped, overlapped);
        // The monitor shows what was sent.
        QCOMPARE(int(quint8(frameLevels(b.queue.commands.last()).at(channel - 1))), level);
    }

    void cellsCarryTheFixtureColour()
    {
        Bench b;
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.monitor.cell(2).colour, (RgbColour{200, 100, 0}));
        QCOMPARE(b.monitor.cell(9).colour, RgbColour{});
        // No colour channels: grey at the highest level sent (13's; 14 and 15 are masked).
        QCOMPARE(b.monitor.cell(10).colour, (RgbColour{40, 40, 40}));
    }

    void onlyChangedChannelsAreReported()
    {
        Bench b;
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.lastChanges.size(), DmxMonitor::Channels);
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.frames, 2);
        QCOMPARE(b.lastChanges, QList<int>{});
        // A level changes: that channel, and fixture 1's colour on all three of its channels.
        b.setLevels(1, {200, 100, 50});
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.lastChanges, (QList<int>{1, 2, 3}));
        // A level on a masked channel is still sent as 0; only the fixture's grey changes,
        // which its other channels show.
        b.setLevels(2, {10, 99, 30, 40, 50, 60});
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.monitor.cell(11).level, std::uint8_t(0));
        QCOMPARE(b.lastChanges, QList<int>{});
        // The air conditioner moves away: its old channels show the fixture levels again, and
        // fixtures 2 and 3 grow brighter on all their channels.
        b.show->AirConAddress = 0;
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.lastChanges, (QList<int>{10, 11, 12, 13, 14, 15, 16}));
        // Fixture 2 reads its colour from the frame, where 15 carries fixture 3's 70.
        QCOMPARE(b.monitor.cell(10).colour, (RgbColour{70, 70, 70}));
        QCOMPARE(int(b.monitor.cell(15).level), 70);
        QCOMPARE(b.monitor.cell(15).room, RoomChannel::None);
    }

    void noFrameWithoutAnEditorOrRun()
    {
        Bench b;
        b.modeCell = EditorModeOther;
        b.cycle.Fun_PreviewCycle();
        QCOMPARE(b.frames, 0);
        QVERIFY(b.queue.commands.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDmxMonitor)
#include "tst_dmx_monitor.moc"
