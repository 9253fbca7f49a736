// Tests of the show's edits and their recorder: packing keeps every value exactly, an edit
// found by the recorder undoes and redoes exactly, every table of the show takes part, and what
// cannot be recorded is said so.
#include "show/show_cells.h"
#include "show/show_edit.h"
#include "show/show_edit_recorder.h"

#include <QTest>
#include <functional>
#include <memory>
#include <random>

using namespace tz58;

namespace
{

// The show's small tables and the level blocks of a few programs, to compare whole states.
struct Picture {
    // Cells of the integer table, joined across its spans in the order ShowCells gives them.
    std::vector<Integer> integers;
    std::vector<Long> longs;
    QStringList texts;
    // For each requested program, its ChannelValue block followed by its ChannelFade block, each
    // LevelTable::ProgramCells long.
    std::vector<std::int16_t> levels;

    // Levels are captured only for the programs named, so a level change in any other program is
    // invisible to operator==.
    Picture(ShowData &show, std::initializer_list<int> programs)
    {
        ShowCells cells(show);
        for (const auto &span : cells.integers.spans())
            integers.insert(integers.end(), span.begin(), span.end());
        for (const auto &span : cells.longs.spans())
            longs.insert(longs.end(), span.begin(), span.end());
        for (const auto &span : cells.texts.spans())
            for (const QString &text : span)
                texts.append(text);
        const ShowData &constShow = show;
        for (int p : programs)
            for (const LevelTable *table : {&constShow.ChannelValue, &constShow.ChannelFade})
                levels.insert(levels.end(), table->programCells(p),
                              table->programCells(p) + LevelTable::ProgramCells);
    }
    // The defaulted comparison checks all four vectors member by member, so two Pictures are equal
    // only when every captured cell matches.
    bool operator==(const Picture &) const = default;
};

using Change = std::function<void(ShowData &)>;

// Values before and after for `count` cells; every `stride`-th cell changes.
struct Row {
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> after;
};
// The fixed seed 7 draws the same values on every run, so a failure repeats exactly.
Row makeRow(int count, int stride, std::int32_t low, std::int32_t high)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> value(low, high);
    Row row;
    for (int i = 0; i < count; ++i) {
        const std::int32_t v = value(random);
        row.before.push_back(v);
        std::int32_t w = v;
        // Each cell with i % stride == 0 is drawn again until it differs, so exactly ceil(count /
        // stride) cells change; e.g. count 3000, stride 3 changes cells 0, 3, 6 and so on, 1000 in
        // all. This needs high > low, else no different value exists.
        if (i % stride == 0)
            while (w == v)
                w = value(random);
        row.after.push_back(w);
    }
    return row;
}

} // namespace

class TestShowEdit : public QObject
{
    Q_OBJECT
private slots:
    void packingKeepsEveryValue_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stride");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("bitsPerValue"); // what one value may cost at most
        // With low 0 and high 1 every changed fade flag is simply flipped, so one bit per value is
        // the bound.
        QTest::newRow("fade flags") << 4000 << 1 << 0 << 1 << 1;
        QTest::newRow("levels") << 4000 << 1 << 0 << 255 << 8;
        // Only one cell in three changes, so the 3000 cells give 1000 changes, each allowed 24
        // bits to pay for the gaps between them.
        QTest::newRow("levels, every third") << 3000 << 3 << 0 << 255 << 3 * 8;
        QTest::newRow("far apart") << 3000 << 100 << 0 << 255 << 100 * 8;
        QTest::newRow("negative Integers") << 1000 << 1 << -300 << 300 << 32;
        // 500 cells at stride 2 give 250 changes at 128 bits each, so the bound is 2 * 250 * 128 /
        // 8 + 64 = 8064 bytes.
        QTest::newRow("Longs") << 500 << 2 << -100000 << 100000 << 2 * 64;
    }
    void packingKeepsEveryValue()
    {
        QFETCH(int, count);
        QFETCH(int, stride);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, bitsPerValue);
        const Row row = makeRow(count, stride, low, high);
        const CellChangeList changes = CellChanges::between<std::int32_t>(row.before, row.after);
        // The count of changes is count / stride rounded up: 4000 at stride 1 gives 4000, 3000 at
        // stride 100 gives 30.
        QCOMPARE(int(changes.size()), (count + stride - 1) / stride);
        const CellChanges packed(changes);
        // Packing is lossless: unpacking gives back the very list of changes, in order.
        QVERIFY(packed.changes() == changes);

        std::vector<std::int32_t> cells = row.after;
        // forEach(false, ...) hands out the before values, so applying them to the after row must
        // give the before row; forEach(true, ...) then puts the after values back. Values arrive
        // as uint32 and are cast back, so the negative rows check that the sign survives.
        packed.forEach(false, [&](std::uint32_t i, std::uint32_t v) { cells[i] = std::int32_t(v); });
        QVERIFY(cells == row.before);
        packed.forEach(true, [&](std::uint32_t i, std::uint32_t v) { cells[i] = std::int32_t(v); });
        QVERIFY(cells == row.after);

        // Before and after of each change, plus the head and the runs.
        QVERIFY2(packed.bytes() <= 2 * changes.size() * std::size_t(bitsPerValue) / 8 + 64,
                 qPrintable(QString::number(packed.bytes())));
    }

    void repeatedValuesAreCompressed()
    {
        // 100000 cells all going from 200 to 0 form one long run of equal pairs, which must pack
        // into under 5000 bytes, less than 0.05 bytes per change.
        std::vector<std::int16_t> before(100000, 200);
        std::vector<std::int16_t> after(100000, 0);
        const CellChanges packed(CellChanges::between<std::int16_t>(before, after));
        QVERIFY2(packed.bytes() < 5000, qPrintable(QString::number(packed.bytes())));
        // The compressed form still expands to one change per cell.
        QCOMPARE(packed.changes().size(), std::size_t(100000));
    }

    void recorderFindsEveryKindOfChange_data()
    {
        QTest::addColumn<Change>("change");
        // The ShowEdit area bits the recorder must report for the row's change.
        QTest::addColumn<unsigned>("areas");
        // Rows write away from index 0 and from the table starts, e.g. fixture 56, program 130,
        // step 210, scene 13, so the recorder must reach deep into each table.
        QTest::newRow("start address")
            << Change([](ShowData &s) { s.FixtureStartAddress[56] = 500; }) << unsigned(ShowEdit::Patch);
        QTest::newRow("fixture remark")
            << Change([](ShowData &s) { s.FixtureRemark[3] = QStringLiteral("摇头灯"); })
            << unsigned(ShowEdit::Patch);
        QTest::newRow("channel remark")
            << Change([](ShowData &s) { s.ChannelRemark[56][20] = QStringLiteral("x"); })
            << unsigned(ShowEdit::Patch);
        QTest::newRow("step count") << Change([](ShowData &s) { s.ProgramStepCount[130] = 200; })
                                    << unsigned(ShowEdit::Programs);
        QTest::newRow("step field") << Change([](ShowData &s) { s.StepBassOverlayIndex[130][210] = 3; })
                                    << unsigned(ShowEdit::Programs);
        // This cell is preset to 7 before recording, so the recorder must catch a change from a
        // value it saw, not only away from zero.
        QTest::newRow("level") << Change([](ShowData &s) { s.ChannelValue(5, 56, 200, 20) = 255; })
                               << unsigned(ShowEdit::Programs);
        QTest::newRow("fade") << Change([](ShowData &s) { s.ChannelFade(130, 1, 1, 1) = 1; })
                              << unsigned(ShowEdit::Programs);
        QTest::newRow("scene slot") << Change([](ShowData &s) { s.SceneClimaxOverlay[13][5] = 100; })
                                    << unsigned(ShowEdit::Scenes);
        QTest::newRow("mic-shake tick")
            << Change([](ShowData &s) { s.SceneMicShakeStay[13] = 1; }) << unsigned(ShowEdit::Scenes);
        QTest::newRow("detect time") << Change([](ShowData &s) { s.MicShakeDetectTime = 61; })
                                     << unsigned(ShowEdit::Settings);
        QTest::newRow("air conditioner")
            << Change([](ShowData &s) { s.AirConHighLevels[5] = 255; }) << unsigned(ShowEdit::Settings);
        // One change in each of four areas must set all four bits together.
        QTest::newRow("one of each") << Change([](ShowData &s) {
            s.FixtureChannelCount[1] = 20;
            s.ChannelValue(1, 1, 1, 1) = 9;
            s.SceneNoBassSwitch[1][1] = 1;
            s.PowerOnScene = 14;
        }) << unsigned(ShowEdit::Patch | ShowEdit::Programs | ShowEdit::Scenes | ShowEdit::Settings);
    }
    void recorderFindsEveryKindOfChange()
    {
        QFETCH(Change, change);
        QFETCH(unsigned, areas);
        auto show = std::make_unique<ShowData>();
        // Values set before the recorder is made are its starting point and belong to no edit.
        show->ChannelValue(5, 56, 200, 20) = 7;
        show->MicShakeDetectTime = 3;
        ShowEditRecorder recorder(*show);
        // Programs 1, 5 and 130 cover every level any row writes.
        const Picture before(*show, {1, 5, 130});
        change(*show);
        const Picture after(*show, {1, 5, 130});
        // Guards the row itself: a change the Picture cannot see would leave the undo and redo
        // checks proving nothing.
        QVERIFY(!(before == after));

        ShowEditRecorder::Taken taken = recorder.take();
        QVERIFY(taken.complete);
        QVERIFY(!taken.edit.isEmpty());
        QCOMPARE(taken.edit.areas, areas);
        // Undo and then redo on the same show must land exactly on the before and after pictures.
        taken.edit.undo(*show);
        QVERIFY(Picture(*show, {1, 5, 130}) == before);
        taken.edit.redo(*show);
        QVERIFY(Picture(*show, {1, 5, 130}) == after);
        // Undo and redo brought the show back to where recording goes on from.
        QVERIFY(recorder.take().edit.isEmpty());
    }

    void writesOfTheSameValueAreNoEdit()
    {
        auto show = std::make_unique<ShowData>();
        show->ChannelValue(9, 2, 3, 4) = 100;
        show->FixtureRemark[2] = QStringLiteral("a");
        ShowEditRecorder recorder(*show);
        // Each cell is rewritten with the value it already holds, so the recorder must compare
        // values, not note writes.
        show->ChannelValue(9, 2, 3, 4) = 100;
        show->ChannelFade(9, 2, 3, 4) = 0;
        show->FixtureRemark[2] = QStringLiteral("a");
        const ShowEditRecorder::Taken taken = recorder.take();
        QVERIFY(taken.complete);
        QVERIFY(taken.edit.isEmpty());
    }

    // Index 0 of every 1-based table belongs to no show: a write there alone (a level typed into
    // a program without steps, say) is no edit, and beside a real change it is left out, so an
    // undo never touches it.
    void cellsOfNoShowAreNoEdit_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("level of step 0") << Change([](ShowData &s) { s.ChannelValue(7, 1, 0, 1) = 200; });
        QTest::newRow("fade of fixture 0") << Change([](ShowData &s) { s.ChannelFade(7, 0, 3, 2) = 1; });
        QTest::newRow("level of channel 0") << Change([](ShowData &s) { s.ChannelValue(7, 2, 3, 0) = 9; });
        QTest::newRow("level of program 0") << Change([](ShowData &s) { s.ChannelValue(0, 2, 3, 4) = 9; });
        QTest::newRow("duration of step 0") << Change([](ShowData &s) { s.StepDuration[7][0] = 10; });
        QTest::newRow("step count of program 0") << Change([](ShowData &s) { s.ProgramStepCount[0] = 3; });
        QTest::newRow("channel remark of fixture 0")
            << Change([](ShowData &s) { s.ChannelRemark[0][3] = QStringLiteral("红"); });
        QTest::newRow("channel remark 0")
            << Change([](ShowData &s) { s.ChannelRemark[4][0] = QStringLiteral("红"); });
        QTest::newRow("switch slot of scene 0") << Change([](ShowData &s) { s.SceneFastSwitch[0][2] = 5; });
        QTest::newRow("fan 0") << Change([](ShowData &s) { s.FanAddress[0] = 5; });
    }
    void cellsOfNoShowAreNoEdit()
    {
        QFETCH(Change, change);
        auto show = std::make_unique<ShowData>();
        // The recorder starts on an untouched show, so the stray write is the only thing that
        // happens before the first take.
        ShowEditRecorder recorder(*show);
        change(*show);
        ShowEditRecorder::Taken taken = recorder.take();
        QVERIFY(taken.complete);
        QVERIFY(taken.edit.isEmpty());

        // With a real change beside it: the edit holds the real one only.
        auto reference = std::make_unique<ShowData>();
        change(*reference);
        const Picture written(*show, {0, 7});
        QVERIFY(Picture(*reference, {0, 7}) == written);
        // A real change in program 7, beside the stray write.
        show->ChannelValue(7, 1, 1, 1) = 50;
        taken = recorder.take();
        QVERIFY(!taken.edit.isEmpty());
        taken.edit.undo(*show);
        // Undo restores only the real cell: the stray write survives, so the show matches the
        // written state, not a fresh one.
        QVERIFY(Picture(*show, {0, 7}) == written);
    }

    // Each take() starts from where the last one ended.
    void consecutiveEditsEachHoldTheirOwnChange()
    {
        auto show = std::make_unique<ShowData>();
        ShowEditRecorder recorder(*show);
        show->ChannelValue(2, 1, 1, 1) = 10;
        // The first edit holds 0 to 10 for program 2.
        ShowEdit first = recorder.take().edit;
        show->ChannelValue(2, 1, 1, 1) = 20;
        show->ChannelValue(3, 1, 1, 1) = 30;
        // The second edit holds 10 to 20 and 0 to 30, measured from where the first take ended,
        // not from the recorder's start.
        ShowEdit second = recorder.take().edit;
        second.undo(*show);
        // Undoing the second edit alone leaves program 2 at 10, proving it did not reach back to
        // 0.
        QCOMPARE(show->ChannelValue(2, 1, 1, 1), 10);
        QCOMPARE(show->ChannelValue(3, 1, 1, 1), 0);
        first.undo(*show);
        QCOMPARE(show->ChannelValue(2, 1, 1, 1), 0);
        first.redo(*show);
        second.redo(*show);
        QCOMPARE(show->ChannelValue(2, 1, 1, 1), 20);
        QCOMPARE(show->ChannelValue(3, 1, 1, 1), 30);
    }

    // A small edit after a large one holds only its own cells, whatever the recorder kept from
    // comparing the large one.
    void smallEditAfterALargeOneHoldsOnlyItsOwn()
    {
        auto show = std::make_unique<ShowData>();
        ShowEditRecorder recorder(*show);
        // 4 fixtures times 50 steps gives 200 cells of program 2, channel 3, each set to its step
        // number.
        for (int f = 1; f <= 4; ++f)
            for (int s = 1; s <= 50; ++s)
                show->ChannelValue(2, f, s, 3) = std::int16_t(s);
        const ShowEdit large = recorder.take().edit;
        QVERIFY(!large.isEmpty());
        show->ChannelValue(2, 4, 50, 3) = 99;
        const ShowEdit small = recorder.take().edit;
        // One level block with one cell change: 50 to 99 at fixture 4, step 50.
        QCOMPARE(small.levels.size(), std::size_t(1));
        QCOMPARE(small.levels.front().cells.changes().size(), std::size_t(1));
        small.undo(*show);
        // Undo puts back 50, the value the large edit left, and the large edit's other cells stay
        // as it set them.
        QCOMPARE(show->ChannelValue(2, 4, 50, 3), 50);
        QCOMPARE(show->ChannelValue(2, 1, 1, 3), 1);
        QCOMPARE(show->ChannelValue(2, 3, 20, 3), 20);
    }

    void tooMuchAtOnceIsSaidSo_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("more programs than kept") << Change([](ShowData &s) {
            // Writes into one program more than the recorder keeps, so take must say the edit is
            // incomplete.
            for (int p = 1; p <= ShowEditRecorder::JournalBlocks + 1; ++p)
                s.ChannelValue(p, 1, 1, 1) = 1;
        });
        QTest::newRow("a cleared show") << Change([](ShowData &s) { s.Fun_ClearShow(); });
    }
    void tooMuchAtOnceIsSaidSo()
    {
        QFETCH(Change, change);
        auto show = std::make_unique<ShowData>();
        // A level is set before recording, so clearing the show changes at least one cell.
        show->ChannelValue(1, 1, 1, 1) = 5;
        ShowEditRecorder recorder(*show);
        change(*show);
        const ShowEditRecorder::Taken taken = recorder.take();
        QVERIFY(!taken.complete);
        // An incomplete take carries no partial edit.
        QVERIFY(taken.edit.isEmpty());
        // Recording goes on from the show as it is.
        show->ChannelValue(1, 1, 1, 2) = 6;
        const ShowEditRecorder::Taken next = recorder.take();
        QVERIFY(next.complete);
        // After the incomplete take, recording starts from the show as it now is, so the next edit
        // holds only the one new level block.
        QCOMPARE(next.edit.levels.size(), std::size_t(1));
    }

    void absorbLeadsFromTheFirstStateToTheLast()
    {
        auto show = std::make_unique<ShowData>();
        ShowEditRecorder recorder(*show);
        // Program 4 is the only program written.
        const Picture start(*show, {4});
        show->ChannelValue(4, 1, 1, 1) = 1;
        show->FixtureRemark[1] = QStringLiteral("a");
        show->PowerOnScene = 2;
        ShowEdit edit = recorder.take().edit;
        show->ChannelValue(4, 1, 1, 1) = 2;
        show->ChannelFade(4, 1, 1, 1) = 1;
        show->FixtureRemark[1] = QStringLiteral("ab");
        show->SceneMicShakeProgram[1] = 3;
        // absorb merges the second edit into the first, so one edit spans from the start picture
        // to the end picture.
        edit.absorb(recorder.take().edit);
        const Picture end(*show, {4});
        // The merged areas are the union of both edits' areas.
        QCOMPARE(edit.areas,
                 unsigned(ShowEdit::Programs | ShowEdit::Patch | ShowEdit::Scenes | ShowEdit::Settings));

        edit.undo(*show);
        QVERIFY(Picture(*show, {4}) == start);
        edit.redo(*show);
        QVERIFY(Picture(*show, {4}) == end);
    }

    void changesThatCancelOutLeaveNothing()
    {
        auto show = std::make_unique<ShowData>();
        ShowEditRecorder recorder(*show);
        show->ChannelValue(4, 1, 1, 1) = 1;
        show->FixtureRemark[1] = QStringLiteral("a");
        show->FanAddress[1] = 9;
        ShowEdit edit = recorder.take().edit;
        // Every cell goes back to its value before the first edit, so once merged nothing differs
        // between before and after.
        show->ChannelValue(4, 1, 1, 1) = 0;
        show->FixtureRemark[1].clear();
        show->FanAddress[1] = 0;
        edit.absorb(recorder.take().edit);
        QVERIFY(edit.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShowEdit)
#include "tst_show_edit.moc"
