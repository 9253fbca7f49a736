// Tests of the address map of the patch: which fixtures use an address, and the warnings for
// overlapping fixtures, fixtures past 512 and channels shared with the fans or the air
// conditioner.
#include "../support/editor_fixture.h"
#include "pictures/patch_map.h"
#include "pictures/patch_overview.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

namespace
{
// Fixtures as {fixture, start address, channel count}.
using Patch = QList<QList<int>>;

// Builds a show from rows of {fixture, start, channel count}, with each fixture remarked by its
// own number. It then sets both fan addresses and the air conditioner's address and channel count,
// where 0 leaves a room channel off.
std::unique_ptr<ShowData> showWith(const Patch &patch, int fan1 = 0, int fan2 = 0, int airCon = 0,
                                   int airConChannels = 0)
{
    auto show = std::make_unique<ShowData>();
    for (const QList<int> &row : patch)
        patchFixture(*show, row[0], row[1], row[2], QStringLiteral("灯%1").arg(row[0]));
    show->FanAddress[1] = fan1;
    show->FanAddress[2] = fan2;
    show->AirConAddress = airCon;
    show->AirConChannelCount = airConChannels;
    return show;
}

// Converts each warning to its displayed text with patchWarningText, keeping the order in which
// the map lists the warnings.
QStringList warningTexts(const PatchMap &map)
{
    QStringList texts;
    for (const PatchWarning &warning : map.warnings())
        texts.append(patchWarningText(warning));
    return texts;
}

// Collects, in ascending order, every address from 1 to Addresses that the map reports as
// overlapped.
QList<int> overlappedAddresses(const PatchMap &map)
{
    QList<int> addresses;
    for (int a = 1; a <= PatchMap::Addresses; ++a)
        if (map.overlapped(a))
            addresses.append(a);
    return addresses;
}
} // namespace

class TestPatchMap : public QObject
{
    Q_OBJECT
private slots:
    // Worked case: {1,1,3} uses addresses 1..3 and {2,3,3} uses 3..5, so they share only 3. Where
    // several kinds of warning occur together, overlap warnings come before warnings about
    // fixtures past 512.
    void warnings_data()
    {
        QTest::addColumn<Patch>("patch");
        QTest::addColumn<QList<int>>("room");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QList<int>>("overlapped");

        const QList<int> noRoom{0, 0, 0, 0};
        QTest::newRow("side by side")
            << Patch{{1, 1, 3}, {2, 4, 3}} << noRoom << QStringList{} << QList<int>{};
        QTest::newRow("one shared address")
            << Patch{{1, 1, 3}, {2, 3, 3}} << noRoom << QStringList{QStringLiteral("灯具1与灯具2地址重叠：3")}
            << QList<int>{3};
        // Fixture 9 is listed first in the patch, yet the warning names fixture 4 first, so pairs
        // are named in fixture order rather than patch order.
        QTest::newRow("same start, in fixture order")
            << Patch{{9, 10, 2}, {4, 10, 4}} << noRoom
            << QStringList{QStringLiteral("灯具4与灯具9地址重叠：10-11")} << QList<int>{10, 11};
        // Fixture 1 covers 100..103. Fixture 2 at 101 and fixture 3 at 103..104 each overlap
        // fixture 1 but not each other, which gives two warnings.
        QTest::newRow("three on one range") << Patch{{1, 100, 4}, {2, 101, 1}, {3, 103, 2}} << noRoom
                                            << QStringList{QStringLiteral("灯具1与灯具2地址重叠：101"),
                                                           QStringLiteral("灯具1与灯具3地址重叠：103")}
                                            << QList<int>{101, 103};
        // A start of 0 or a channel count of 0 takes no address, so fixture 3 at start 2 does not
        // overlap fixture 1.
        QTest::newRow("unpatched fixtures take no address")
            << Patch{{1, 1, 3}, {2, 0, 3}, {3, 2, 0}} << noRoom << QStringList{} << QList<int>{};
        // 493 + 20 - 1 = 512, the last address, so there is no warning. Starting at 500, the range
        // runs to 519.
        QTest::newRow("ends on 512") << Patch{{5, 493, 20}} << noRoom << QStringList{} << QList<int>{};
        QTest::newRow("past 512") << Patch{{5, 500, 20}} << noRoom
                                  << QStringList{QStringLiteral("灯具5超出512：地址500-519")} << QList<int>{};
        // Fixture 1 covers 505..514 and fixture 2 covers 512..516. Of their shared 512..514, only
        // 512 lies inside the map, so only 512 counts as overlapped.
        QTest::newRow("overlap only counted up to 512")
            << Patch{{1, 505, 10}, {2, 512, 5}} << noRoom
            << QStringList{QStringLiteral("灯具1与灯具2地址重叠：512"),
                           QStringLiteral("灯具1超出512：地址505-514"),
                           QStringLiteral("灯具2超出512：地址512-516")}
            << QList<int>{512};
        // The shared range 514..515 lies wholly past 512, so it produces no overlap warning, only
        // the two warnings about exceeding 512.
        QTest::newRow("overlap wholly past 512 is not one")
            << Patch{{1, 510, 10}, {2, 514, 2}} << noRoom
            << QStringList{QStringLiteral("灯具1超出512：地址510-519"),
                           QStringLiteral("灯具2超出512：地址514-515")}
            << QList<int>{};
        // The room list is fan 1, fan 2, the air conditioner's address and its channel count. Fan
        // 2 at 12 falls on the last address of fixture 2's 7..12.
        QTest::newRow("fans on a fixture")
            << Patch{{1, 1, 6}, {2, 7, 6}} << QList<int>{3, 12, 0, 0}
            << QStringList{QStringLiteral("灯具1与排风1共用通道3（发送时为0）"),
                           QStringLiteral("灯具2与排风2共用通道12（发送时为0）")}
            << QList<int>{};
        // An air conditioner at 5 with three channels covers 5..7. Addresses 5..6 fall in fixture
        // 1's 1..6 and address 7 in fixture 2's 7..12, giving one warning per fixture.
        QTest::newRow("air conditioner of three channels")
            << Patch{{1, 1, 6}, {2, 7, 6}} << QList<int>{0, 0, 5, 3}
            << QStringList{QStringLiteral("灯具1与空调共用通道5-6（发送时为0）"),
                           QStringLiteral("灯具2与空调共用通道7（发送时为0）")}
            << QList<int>{};
        // Five channels from 5 cover 5..9, so only address 9 of fixture 3's 9..10 is shared.
        QTest::newRow("air conditioner of five channels")
            << Patch{{3, 9, 2}} << QList<int>{0, 0, 5, 5}
            << QStringList{QStringLiteral("灯具3与空调共用通道9（发送时为0）")} << QList<int>{};
        // Fan 2 at 600 is out of range, and an air conditioner at address 0 stays off even with 5
        // channels, so fixture 1's 1..20 draws no warning.
        QTest::newRow("room addresses off or out of range")
            << Patch{{1, 1, 20}} << QList<int>{0, 600, 0, 5} << QStringList{} << QList<int>{};
    }
    void warnings()
    {
        QFETCH(Patch, patch);
        QFETCH(QList<int>, room);
        QFETCH(QStringList, warnings);
        QFETCH(QList<int>, overlapped);
        // The room values are passed in the order fan 1, fan 2, air conditioner address, air
        // conditioner channel count.
        const auto show = showWith(patch, room[0], room[1], room[2], room[3]);
        PatchMap map;
        map.read(*show);
        QCOMPARE(warningTexts(map), warnings);
        QCOMPARE(overlappedAddresses(map), overlapped);
    }

    // users returns a FixtureSet with bit n set for fixture n. Here fixture 2 covers 10..12 and
    // fixture 7 covers 11..13.
    void addressUsers()
    {
        const auto show = showWith({{2, 10, 3}, {7, 11, 3}}, 20, 0, 30, 5);
        PatchMap map;
        map.read(*show);
        QCOMPARE(map.users(9), PatchMap::FixtureSet{0});
        QCOMPARE(map.users(10), PatchMap::FixtureSet{1} << 2);
        QCOMPARE(map.users(12), (PatchMap::FixtureSet{1} << 2) | (PatchMap::FixtureSet{1} << 7));
        // The higher-numbered fixture's level is the one the frame carries.
        QCOMPARE(map.topFixture(12), 7);
        // Address 13 belongs to fixture 7 alone. Address 14 has no fixture, so topFixture gives 0
        // there.
        QCOMPARE(map.topFixture(13), 7);
        QCOMPARE(map.topFixture(14), 0);
        QCOMPARE(map.room(20), RoomChannel::Fan1);
        QCOMPARE(map.room(29), RoomChannel::None);
        QCOMPARE(map.room(30), RoomChannel::AirCon);
        // The air conditioner at 30 with 5 channels covers 30..34, so address 35 is not a room
        // channel.
        QCOMPARE(map.room(34), RoomChannel::AirCon);
        QCOMPARE(map.room(35), RoomChannel::None);
        // Addresses outside 1..512 give an empty set.
        QCOMPARE(map.users(0), PatchMap::FixtureSet{0});
        QCOMPARE(map.users(513), PatchMap::FixtureSet{0});

        QCOMPARE(map.fixtures().size(), std::size_t(2));
        // The entry holds fixture 7 from 11 to 11 + 3 - 1 = 13, with three channels and its
        // remark.
        QCOMPARE(map.fixtures()[1], (PatchedFixture{7, 11, 13, 3, QStringLiteral("灯7")}));
    }

    // A damaged start address beyond the map leaves every address alone and is reported.
    void startBeyondTheMap()
    {
        // 30000 with 4 channels runs to 30003, so the warning reports the whole range even though
        // no address in the map is marked.
        const auto show = showWith({{1, 30000, 4}});
        PatchMap map;
        map.read(*show);
        for (int a = 1; a <= PatchMap::Addresses; ++a)
            QCOMPARE(map.users(a), PatchMap::FixtureSet{0});
        QCOMPARE(warningTexts(map), QStringList{QStringLiteral("灯具1超出512：地址30000-30003")});
    }

    // sync returns true on its first call, false when nothing has changed, and true after a change
    // to the patch, a fixture remark, the air conditioner address or a fan address.
    void syncReadsOnlyAfterAChange()
    {
        const auto show = showWith({{1, 1, 3}});
        PatchMap map;
        QVERIFY(map.sync(*show));
        QVERIFY(!map.sync(*show));
        // Fixture 2 at 3..4 overlaps fixture 1's 1..3 at address 3.
        patchFixture(*show, 2, 3, 2);
        QVERIFY(map.sync(*show));
        QCOMPARE(overlappedAddresses(map), QList<int>{3});
        show->FixtureRemark[1] = QStringLiteral("新备注");
        QVERIFY(map.sync(*show));
        QCOMPARE(map.fixtures().front().remark, QStringLiteral("新备注"));
        show->AirConAddress = 2;
        QVERIFY(map.sync(*show));
        QCOMPARE(map.room(2), RoomChannel::AirCon);
        show->FanAddress[2] = 1;
        QVERIFY(map.sync(*show));
        QCOMPARE(map.room(1), RoomChannel::Fan2);
    }

    // The overview's cells: fixture colours of the step, dark fixtures in the patched yellow,
    // start addresses, overlaps; an update reports only the cells that look different.
    void overviewCells()
    {
        constexpr int P = 3;
        constexpr int S = 2;
        const auto show = showWith({{1, 1, 3}, {2, 3, 2}});
        show->ProgramStepCount[P] = 2;
        for (int c = 1; c <= 3; ++c)
            show->ChannelRemark[1][c] = QStringList{"r", "g", "b"}.at(c - 1);
        show->ChannelValue(P, 1, S, 1) = 255;
        PatchOverview overview;
        // The first update reports every address as changed.
        QCOMPARE(overview.update(*show, P, S).count(), std::size_t(PatchOverview::Addresses));

        // Address 1 is the start of fixture 1 and shows its step colour, red. Address 2 differs
        // from address 1 only in not being a start address.
        QCOMPARE(overview.cell(1), (AddressCell{1, {255, 0, 0}, false, {}, true, RoomChannel::None}));
        QCOMPARE(overview.cell(2), (AddressCell{1, {255, 0, 0}, false, {}, false, RoomChannel::None}));
        // At address 3 fixture 2 is on top and dark, so it shows PatchedColour, while fixture 1's
        // red is kept as the colour underneath.
        QCOMPARE(overview.cell(3),
                 (AddressCell{2, PatchOverview::PatchedColour, true, {255, 0, 0}, true, RoomChannel::None}));
        QCOMPARE(overview.cell(5), AddressCell{});
        // Bits 1 and 2 are set, so both fixtures of the overlap are marked as warned.
        QCOMPARE(overview.warnedFixtures(), std::bitset<FixtureCount + 1>(0b110));

        // The same program and step with no edits report no changes.
        QVERIFY(overview.update(*show, P, S).none());
        // Fixture 1 turns green in step 1: its addresses change, the overlap's upper half too.
        show->ChannelValue(P, 1, 1, 2) = 200;
        // In step 1 fixture 1 is green, so addresses 1 and 2 change, and address 3 changes through
        // its colour underneath. Address 4 stays the same because fixture 2 is unchanged.
        const PatchOverview::Changes changes = overview.update(*show, P, 1);
        QCOMPARE(changes.count(), std::size_t(3));
        QVERIFY(changes.test(1) && changes.test(2) && changes.test(3));
        QCOMPARE(overview.cell(3).underColour, (RgbColour{0, 200, 0}));
        QCOMPARE(overview.cell(1).colour, (RgbColour{0, 200, 0}));
        // No program open: every fixture shows the patched yellow.
        overview.update(*show, 0, 0);
        QCOMPARE(overview.cell(1).colour, PatchOverview::PatchedColour);
    }
};

QTEST_GUILESS_MAIN(TestPatchMap)
#include "tst_patch_map.moc"
