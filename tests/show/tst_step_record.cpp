// Tests of the StepRecord: its layout, both buffer kinds, and records or indices outside the
// buffer or the step storage.
#include "show/step_record.h"

#include "step_fixture.h"

#include <QTest>
#include <limits>
#include <memory>

using namespace tz58;
using namespace tz58::testing;

namespace
{

// Writes the record of (p, s) into a buffer of either kind, reads it back into (q, t).
struct RoundTrip {
    bool written = false;
    bool read = false;
    Long afterWrite = 0;
    Long afterRead = 0;
};

// Writes the record of program p, step s at `position`, then reads it back into program q, step t
// from that same position. `byteBufferSize` sizes only the byte buffer; the clipboard always has
// its own fixed size. By default the byte buffer holds three records, so a small position still
// leaves room for one.
RoundTrip roundTrip(bool clipboard, ShowData &show, Long position, int p, int s, int q, int t,
                    qsizetype byteBufferSize = qsizetype(3) * StepRecord::Size)
{
    RoundTrip r;
    // Both copies start at the same position, so the read covers exactly the bytes the write
    // produced. Each call moves only its own copy forward.
    r.afterWrite = r.afterRead = position;
    if (clipboard) {
        // The clipboard is held on the heap, like the show data. The layout test puts its size at
        // 858611 cells.
        auto buffer = std::make_unique<StepClipboard>();
        r.written = Fun_一步信息(*buffer, r.afterWrite, show, p, s);
        r.read = Fun_还原一步信息(*buffer, r.afterRead, show, q, t);
    } else {
        // A zero-filled byte buffer: any cell the write does not set reads back as 0.
        QByteArray buffer(byteBufferSize, '\0');
        r.written = Fun_一步信息(buffer, r.afterWrite, show, p, s);
        r.read = Fun_还原一步信息(buffer, r.afterRead, show, q, t);
    }
    return r;
}

} // namespace

class TestStepRecord : public QObject
{
    Q_OBJECT
private slots:
    // Each channel takes a level cell followed by its fade cell. Each fixture takes 40 cells, and
    // the channel data starts at offset 10. For example, levelPos(56, 20) = 10 + 55·40 + 19·2 =
    // 2248, and fadePos is one past it.
    void layout()
    {
        QCOMPARE(StepRecord::levelPos(1, 1), 10);
        QCOMPARE(StepRecord::fadePos(1, 1), 11);
        QCOMPARE(StepRecord::levelPos(1, 20), 48);
        QCOMPARE(StepRecord::levelPos(2, 1), 50);
        QCOMPARE(StepRecord::levelPos(56, 20), 2248);
        QCOMPARE(StepRecord::fadePos(56, 20), 2249);
        QCOMPARE(StepClipboard().size(), qsizetype(858611));
    }

    // The buffer is filled with 0xAA and the record is written 10 bytes in, so a write outside the
    // record would be visible.
    void byteRecordContent()
    {
        auto show = std::make_unique<ShowData>();
        fillSteps(*show, 7, 3, 3, 11);
        // The first and the last fixture/channel pair get known values, so both ends of the layout
        // are checked.
        show->ChannelValue(7, 56, 3, 20) = 201;
        show->ChannelFade(7, 56, 3, 20) = 1;
        show->ChannelValue(7, 1, 3, 1) = 255;
        show->ChannelFade(7, 1, 3, 1) = 0;

        QByteArray buffer(10 + 2 * StepRecord::Size, char(0xAA));
        Long position = 10;
        QVERIFY(Fun_一步信息(buffer, position, *show, 7, 3));
        QCOMPARE(position, Long(10 + StepRecord::Size));

        // Reads one cell of the record as unsigned, with the offset counted from the record's
        // start.
        const auto at = [&](int offset) { return int(std::uint8_t(buffer[10 + offset])); };
        QCOMPARE(at(0), int(show->StepDuration[7][3]));
        QCOMPARE(at(1), int(show->StepRepeatToStep[7][3]));
        QCOMPARE(at(2), int(show->StepRepeatCount[7][3]));
        QCOMPARE(at(3), int(show->StepBassMode[7][3]));
        QCOMPARE(at(4), int(show->StepBassOverlayIndex[7][3]));
        // Cells 5 to 9 sit between the step fields and the first level, and they are written as
        // zero.
        for (int i = 5; i <= 9; ++i)
            QCOMPARE(at(i), 0);
        QCOMPARE(at(10), 255);
        QCOMPARE(at(11), 0);
        QCOMPARE(at(StepRecord::levelPos(3, 7)), int(show->ChannelValue(7, 3, 3, 7)));
        QCOMPARE(at(StepRecord::fadePos(3, 7)), int(show->ChannelFade(7, 3, 3, 7)));
        QCOMPARE(at(2248), 201);
        QCOMPARE(at(2249), 1);
        // Around the record the buffer is untouched.
        QCOMPARE(std::uint8_t(buffer[9]), std::uint8_t(0xAA));
        QCOMPARE(std::uint8_t(buffer[10 + StepRecord::Size]), std::uint8_t(0xAA));
    }

    // Storage steps run up to 210, the last one kept here. Step 0 of a program without steps is
    // still a valid target.
    void roundTripsIntoAnotherStep_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<int>("step");
        QTest::newRow("program file bytes") << false << 200;
        QTest::newRow("step clipboard") << true << 200;
        QTest::newRow("clipboard, step 0 of an empty program") << true << 0;
        QTest::newRow("bytes, last storage step") << false << 210;
    }
    void roundTripsIntoAnotherStep()
    {
        QFETCH(bool, clipboard);
        QFETCH(int, step);
        auto show = std::make_unique<ShowData>();
        fillSteps(*show, 7, 1, 3, 5);
        // The target step starts out with different values, so every checked field must really be
        // overwritten.
        fillSteps(*show, 9, step, step, 99);
        // A sentinel on step 199 of the target program: for the step-200 rows it is the step just
        // before the target.
        show->ChannelValue(9, 1, 199, 1) = 17;
        // Position 1 keeps the record off the buffer's start.
        const RoundTrip r = roundTrip(clipboard, *show, 1, 7, 2, 9, step);
        QVERIFY(r.written && r.read);
        QCOMPARE(r.afterWrite, Long(1 + StepRecord::Size));
        QCOMPARE(r.afterRead, Long(1 + StepRecord::Size));
        for (int f = 1; f <= FixtureCount; ++f)
            for (int c = 1; c <= ChannelsPerFixture; ++c) {
                QCOMPARE(show->ChannelValue(9, f, step, c), show->ChannelValue(7, f, 2, c));
                QCOMPARE(show->ChannelFade(9, f, step, c), show->ChannelFade(7, f, 2, c));
            }
        QCOMPARE(show->StepDuration[9][step], show->StepDuration[7][2]);
        QCOMPARE(show->StepRepeatToStep[9][step], show->StepRepeatToStep[7][2]);
        QCOMPARE(show->StepRepeatCount[9][step], show->StepRepeatCount[7][2]);
        QCOMPARE(show->StepBassMode[9][step], show->StepBassMode[7][2]);
        QCOMPARE(show->StepBassOverlayIndex[9][step], show->StepBassOverlayIndex[7][2]);
        // Neighbouring steps are not touched.
        QCOMPARE(show->ChannelValue(9, 1, 199, 1), std::int16_t(17));
    }

    // Bytes keep only the low 8 bits and read back unsigned: 300 becomes 300 − 256 = 44, and 255
    // stays 255. The clipboard keeps signed 16-bit values, so 300 and −2 survive.
    void valueWidths_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("readBack");
        QTest::newRow("bytes read unsigned") << false << 255 << 255;
        QTest::newRow("bytes keep the low byte") << false << 300 << 44;
        QTest::newRow("clipboard keeps 16 bits") << true << 300 << 300;
        QTest::newRow("clipboard keeps the sign") << true << -2 << -2;
    }
    void valueWidths()
    {
        QFETCH(bool, clipboard);
        QFETCH(int, stored);
        QFETCH(int, readBack);
        auto show = std::make_unique<ShowData>();
        // The same value goes both into a step field and into a channel level, so both paths are
        // checked.
        show->StepDuration[4][1] = Integer(stored);
        show->ChannelValue(4, 56, 1, 20) = std::int16_t(stored);
        QVERIFY(roundTrip(clipboard, *show, 0, 4, 1, 5, 1).read);
        QCOMPARE(int(show->StepDuration[5][1]), readBack);
        QCOMPARE(int(show->ChannelValue(5, 56, 1, 20)), readBack);
    }

    // A byte buffer of Size + 3 fits one record at position 3 exactly; at position 4 the last cell
    // falls outside. The clipboard's last full record starts at CellCount − Size.
    void outsideTheBuffer_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<qsizetype>("bufferSize");
        QTest::addColumn<Long>("position");
        QTest::addColumn<bool>("fits");
        const qsizetype cells = StepClipboard::CellCount;
        QTest::newRow("bytes, exactly at the end")
            << false << qsizetype(StepRecord::Size + 3) << Long(3) << true;
        QTest::newRow("bytes, one value short")
            << false << qsizetype(StepRecord::Size + 3) << Long(4) << false;
        QTest::newRow("bytes, negative position")
            << false << qsizetype(3 * StepRecord::Size) << Long(-1) << false;
        QTest::newRow("bytes, empty buffer") << false << qsizetype(0) << Long(0) << false;
        QTest::newRow("clipboard, last full record")
            << true << cells << Long(cells - StepRecord::Size) << true;
        QTest::newRow("clipboard, past the end")
            << true << cells << Long(cells - StepRecord::Size + 1) << false;
        QTest::newRow("clipboard, position at the 32-bit limit")
            << true << cells << std::numeric_limits<Long>::max() << false;
    }
    void outsideTheBuffer()
    {
        QFETCH(bool, clipboard);
        QFETCH(qsizetype, bufferSize);
        QFETCH(Long, position);
        QFETCH(bool, fits);
        auto show = std::make_unique<ShowData>();
        fillSteps(*show, 1, 1, 1, 3);
        // The two programs are filled differently, so they only become equal if the copy succeeds.
        fillSteps(*show, 2, 1, 1, 8);
        const RoundTrip r = roundTrip(clipboard, *show, position, 1, 1, 2, 1, bufferSize);
        QCOMPARE(r.written, fits);
        QCOMPARE(r.read, fits);
        // Every call moves the position forward by one record, whether the record fits or not.
        // Near the top of Long the position stops at the maximum instead of overflowing.
        const Long expected = position > std::numeric_limits<Long>::max() - StepRecord::Size
                                  ? std::numeric_limits<Long>::max()
                                  : position + StepRecord::Size;
        QCOMPARE(r.afterWrite, expected);
        QCOMPARE(r.afterRead, expected);
        // A record that does not fit leaves the target step as it was.
        QCOMPARE(compareSteps(*show, 1, 2, 1, 1).isEmpty(), fits);
    }

    // Programs go up to 130 and steps up to 210. The rows step just past either end.
    void indicesOutsideStorage_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("step");
        QTest::newRow("program 131") << 131 << 1;
        QTest::newRow("program -1") << -1 << 1;
        QTest::newRow("step 211") << 1 << 211;
        QTest::newRow("step -1") << 1 << -1;
    }
    void indicesOutsideStorage()
    {
        QFETCH(int, program);
        QFETCH(int, step);
        auto show = std::make_unique<ShowData>();
        // A known fill pattern: if the bytes are unchanged afterwards, nothing was written.
        QByteArray bytes(StepRecord::Size, char(0x5A));
        auto clipboard = std::make_unique<StepClipboard>();
        Long position = 0;
        QVERIFY(!Fun_一步信息(bytes, position, *show, program, step));
        QCOMPARE(bytes, QByteArray(StepRecord::Size, char(0x5A)));
        // Each call moves the position forward, so it is reset before the next one.
        position = 0;
        QVERIFY(!Fun_一步信息(*clipboard, position, *show, program, step));
        position = 0;
        QVERIFY(!Fun_还原一步信息(bytes, position, *show, program, step));
        // A read refused for a bad index still moves the position forward by one record.
        QCOMPARE(position, Long(StepRecord::Size));
        position = 0;
        QVERIFY(!Fun_还原一步信息(*clipboard, position, *show, program, step));
    }
};

// No application object is created, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestStepRecord)
#include "tst_step_record.moc"
