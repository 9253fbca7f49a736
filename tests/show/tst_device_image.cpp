// Tests of the device image: layout of the empty show, the step-data coder, labels, settings,
// the reader's tolerance, the checker's refusals, the limits of the builder and seeded random
// round trips.
#include "image_test_support.h"

#include <QTest>

using namespace tz58;
using namespace tz58::test;

namespace
{

// recordBytes assumes that this program is the only one with steps and this fixture the only one
// patched.
constexpr int RecordProgram = 7;
constexpr int RecordFixture = 5;

// The fixture record of `step` in an image whose only steps belong to RecordProgram and whose
// only patched fixture is RecordFixture.
QByteArray recordBytes(const QByteArray &image, int step, int steps)
{
    // Step-table entries are 10 bytes each, and the first 4 bytes of an entry give the step's
    // offset within the step data. A record ends at the next step's offset. The last step's record
    // ends at the fixture-remark frame, which takes 22 bytes: 4 + 14 tag characters + 4.
    const qsizetype stepTable = sectionOffset(image, StepSlot);
    const qsizetype data = sectionOffset(image, StepDataSlot);
    const qsizetype dataEnd = sectionOffset(image, FixtureRemarkSlot) - 22; // frame of "DengJu_miaoshu"
    const qsizetype begin = data + longAt(image, stepTable + 10LL * (step - 1));
    const qsizetype end = step < steps ? data + longAt(image, stepTable + 10LL * step) : dataEnd;
    return image.mid(begin, end - begin);
}

// Fills every fixture with 20 channels and every step of the first `programs` programs with 200
// steps of non-zero levels that all fade: the longest records the coder writes.
void fillHeavyShow(ShowData &s, int programs)
{
    // Fixtures start at addresses 1, 10, 19, and so on, each with 20 channels.
    for (int f = 1; f <= FixtureCount; ++f) {
        s.FixtureStartAddress[f] = Integer(1 + 9 * (f - 1));
        s.FixtureChannelCount[f] = 20;
    }
    // Each program holds 200 steps × every fixture × 20 channels at level 200, all fading.
    for (int p = 1; p <= programs; ++p) {
        s.ProgramStepCount[p] = 200;
        for (int st = 1; st <= 200; ++st)
            for (int f = 1; f <= FixtureCount; ++f)
                for (int c = 1; c <= 20; ++c) {
                    s.ChannelValue(p, f, st, c) = 200;
                    s.ChannelFade(p, f, st, c) = 1;
                }
    }
}

} // namespace

class TestDeviceImage : public QObject
{
    Q_OBJECT
private slots:
    // Only the empty show's byte layout is pinned here: length, leading bytes, the ten section
    // offsets, their frames, and zero-filled sections.
    void emptyShowImage()
    {
        auto show = newShow();
        const QByteArray image = buildOrFail(DeviceImage(), *show);
        QCOMPARE(image.size(), DeviceImage::EmptyImageLength);
        QCOMPARE(image.left(8), hex("201605240000 0D49"));
        // The settings frame is 4 + 6 ("QuanJu") + 4 = 14 bytes, so with its section at 102 the
        // frame starts at 88. That is the end of the header: 8 + 10×4 = 48, plus 36 zero bytes,
        // plus 4 bytes.
        const QList<qsizetype> offsets{102, 221, 351, 1666, 2977, 2990, 3012, 3091, 3111, 3297};
        const char *tags[] = {"QuanJu", "DengJu_addr",    "cj_chengxu",      "ChengXu",      "Bu_",
                              "ShuJu",  "DengJu_miaoshu", "TongDao_miaoshu", "DengJu_addr2", "Quandiejia"};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(sectionOffset(image, Slot(i)), offsets[i]);
            const QByteArray tag(tags[i]);
            const QByteArray frame = QByteArray(4, '\xFF') + tag + QByteArray(4, '\xFF');
            QCOMPARE(image.mid(offsets[i] - frame.size(), frame.size()), frame);
        }
        QCOMPARE(image.mid(48, 36), QByteArray(36, '\0'));
        QCOMPARE(image.mid(84, 4), hex("88888888"));
        // Every section of the empty show holds zeros only.
        for (int i = 0; i < 10; ++i) {
            // A section ends where the next frame begins. For settings that is 221 − 8 − 11
            // ("DengJu_addr") = 202, which gives the 100 bytes that settingsLayout reads.
            const qsizetype end = i < 9 ? offsets[i + 1] - 8 - qsizetype(qstrlen(tags[i + 1])) : image.size();
            QCOMPARE(image.mid(offsets[i], end - offsets[i]), QByteArray(end - offsets[i], '\0'));
        }
        QCOMPARE(DeviceImage::checkImage(image).kind, ShowProblem::None);
    }

    // The 8-bit table holds an address byte and a count byte per fixture, and fixture 1 at 300
    // does not fit there. The 3-byte table holds a 16-bit address and a count, so 300 appears as
    // 012C with count 06.
    void fixtureAddresses()
    {
        auto show = newShow();
        show->FixtureStartAddress[1] = 300;
        show->FixtureChannelCount[1] = 6;
        show->FixtureStartAddress[2] = 40;
        show->FixtureChannelCount[2] = 3;
        show->FixtureStartAddress[3] = 255;
        show->FixtureChannelCount[3] = 20;
        const QByteArray image = buildOrFail(DeviceImage(), *show);
        QCOMPARE(image.mid(sectionOffset(image, FixtureSlot), 8), hex("00002803FF140000"));
        QCOMPARE(image.mid(sectionOffset(image, FixtureAddressSlot), 12), hex("012C06 002803 00FF14 000000"));
    }

    // Each row codes one fixture's record for `step`. A fade's target is the next step, and the
    // last step wraps to step 1, as the row names state.
    void fixtureRecord_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("cells"); // "step:channel:level:fade"
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("all zero") << 6 << 1 << 1 << QStringList{} << hex("00");
        QTest::newRow("fade at level 0") << 6 << 1 << 1 << QStringList{"1:1:0:1"} << hex("808000");
        QTest::newRow("level masks low and high")
            << 16 << 1 << 1 << QStringList{"1:1:10:0", "1:9:20:0", "1:16:30:0"} << hex("3080810A141E");
        QTest::newRow("one step fades to itself")
            << 6 << 1 << 1 << QStringList{"1:2:50:1"} << hex("A040324032");
        QTest::newRow("last of three fades to step 1")
            << 6 << 3 << 3 << QStringList{"3:1:7:1", "1:1:99:0", "2:1:55:0"} << hex("A080078063");
        QTest::newRow("middle step fades to the next")
            << 6 << 3 << 2 << QStringList{"2:1:7:1", "3:1:44:0", "1:1:99:0"} << hex("A08007802C");
        // A fade cell of 2 codes the same as no fade.
        QTest::newRow("fade cell 2 is no fade") << 6 << 1 << 1 << QStringList{"1:3:0:2"} << hex("00");
        QTest::newRow("channels above the count are not coded")
            << 6 << 1 << 1 << QStringList{"1:7:99:1"} << hex("00");
        QTest::newRow("20 channels all zero")
            << 20 << 1 << 1 << QStringList{} << hex("00 00000000 00000000 00000000");
        // Channels 17..20 are carried as stored, including a fade value of 2.
        QTest::newRow("20 channels, extras carried as they are")
            << 20 << 2 << 1 << QStringList{"1:17:5:0", "1:18:0:2", "1:20:9:1", "2:17:6:0", "2:20:8:0"}
            << hex("00 05000009 00020001 06000008");
        QTest::newRow("17 channels, every mask")
            << 17 << 1 << 1 << QStringList{"1:8:1:1", "1:9:2:1", "1:17:3:1"}
            << hex("F0 0180 0102 0180 0102 03 01 03");
    }
    void fixtureRecord()
    {
        QFETCH(int, channels);
        QFETCH(int, steps);
        QFETCH(int, step);
        QFETCH(QStringList, cells);
        QFETCH(QByteArray, expected);
        // The fixture is placed at address 1 so that it counts as patched.
        auto show = newShow();
        show->FixtureStartAddress[RecordFixture] = 1;
        show->FixtureChannelCount[RecordFixture] = Integer(channels);
        show->ProgramStepCount[RecordProgram] = Integer(steps);
        for (const QString &cell : cells) {
            const QStringList v = cell.split(':');
            const int st = v[0].toInt(), c = v[1].toInt();
            show->ChannelValue(RecordProgram, RecordFixture, st, c) = std::int16_t(v[2].toInt());
            show->ChannelFade(RecordProgram, RecordFixture, st, c) = std::int16_t(v[3].toInt());
        }
        const QByteArray image = buildOrFail(DeviceImage(), *show);
        // Comparing space-separated hex makes a mismatch show byte by byte.
        QCOMPARE(recordBytes(image, step, steps).toHex(' '), expected.toHex(' '));
    }

    // The 40 bytes are the 10-byte records of programs 1..4. Programs 3 and 4 both start 20 bytes
    // into the step table, after program 2's two entries.
    void stepAndProgramRecords()
    {
        auto show = newShow();
        show->ProgramStepCount[2] = 2;
        show->ProgramStepCount[4] = 1;
        show->ProgramRunMode[4] = 1;
        show->ProgramTrigger[4] = 2;
        show->StepDuration[4][1] = 250;
        show->StepRepeatToStep[4][1] = 1;
        show->StepRepeatCount[4][1] = 20;
        show->StepBassMode[4][1] = 3;
        show->StepBassOverlayIndex[4][1] = 4;
        show->FixtureStartAddress[1] = 1;
        show->FixtureChannelCount[1] = 1;
        const QByteArray image = buildOrFail(DeviceImage(), *show);
        const qsizetype programs = sectionOffset(image, ProgramSlot);
        QCOMPARE(image.mid(programs, 40), hex("00000000000000000000 0000 02 0000 0000000000 "
                                              "00140000000000000000 0014 01 0102 0000000000"));
        // Third step record: program 4, step 1, after two one-byte fixture records.
        QCOMPARE(image.mid(sectionOffset(image, StepSlot) + 20, 10), hex("00000002 FA 01 14 03 04 00"));
        QCOMPARE(image.size(), DeviceImage::EmptyImageLength + 3LL * 10 + 3 + 1);
    }

    // Fixture labels are cut to 10 units, and labels of unpatched fixtures' channels are not
    // written.
    void labels()
    {
        auto show = newShow();
        show->FixtureStartAddress[2] = 1;
        show->FixtureChannelCount[2] = 3;
        show->FixtureRemark[1] = QStringLiteral("ABCDEFGHIJKL");
        show->FixtureRemark[3] = QStringLiteral("灯");
        show->ChannelRemark[2][1] = QString(QChar(0x7EA2));
        show->ChannelRemark[2][3] = QStringLiteral("一二三四五六七八九十百千");
        show->ChannelRemark[1][1] = QStringLiteral("unpatched");
        const QByteArray image = buildOrFail(DeviceImage(), *show);
        const qsizetype fixtureLabels = sectionOffset(image, FixtureRemarkSlot);
        QCOMPARE(image.mid(fixtureLabels, 4), hex("0A00 0100"));
        QCOMPARE(image.mid(fixtureLabels + 56, 22),
                 hex("0041 0042 0043 0044 0045 0046 0047 0048 0049 004A 706F"));
        const qsizetype channelLabels = sectionOffset(image, ChannelRemarkSlot);
        // Channel label lengths count bytes. The 12-unit label is cut to 10 units, which is 20
        // bytes, written as 0x14.
        QCOMPARE(image.mid(channelLabels, 5), hex("027EA2 00 14"));
        QCOMPARE(image.mid(channelLabels + 5, 20), hex("4E00 4E8C 4E09 56DB 4E94 516D 4E03 516B 4E5D 5341"));
        // 3401 + fixture labels (10 + 1 characters) + channel labels of the three channels.
        QCOMPARE(image.size(), 3401 + 2 * 11 + (1 + 2) + 1 + (1 + 20));
    }

    // The settings section is 100 bytes. The named fields fill the first 37 and the remaining 63
    // stay 0. Fan addresses are 16-bit, so 0x123 is written as 01 23 and 512 as 02 00.
    void settingsLayout()
    {
        auto s = newShow();
        s->MicShakeDetectTime = 60;
        s->MicShakeMode = 1;
        s->PowerOnScene = 14;
        s->FanAddress[1] = 0x123;
        s->FanPowerOnLevel[1] = 4;
        s->FanOpenLevel[1] = 5;
        s->FanCloseLevel[1] = 6;
        s->FanAddress[2] = 512;
        s->FanPowerOnLevel[2] = 7;
        s->FanOpenLevel[2] = 8;
        s->FanCloseLevel[2] = 9;
        s->AirConAddress = 512;
        s->AirConChannelCount = 5;
        s->AirConPowerOnState = 3;
        for (int c = 1; c <= 5; ++c) {
            s->AirConOffLevels[c] = 9 + c;
            s->AirConLowLevels[c] = 19 + c;
            s->AirConMidLevels[c] = 29 + c;
            s->AirConHighLevels[c] = 39 + c;
        }
        const QByteArray image = buildOrFail(DeviceImage(), *s);
        QCOMPARE(image.mid(102, 100).toHex(' '),
                 (hex("3C010E 0123040506 0200070809 0200 05 03 0A0B0C0D0E 1415161718 1E1F202122 28292A2B2C") +
                  QByteArray(63, '\0'))
                     .toHex(' '));
    }

    // A value above its limit (60, 1, 14) is written as 0. So is 0 itself.
    void settingsClamps_data()
    {
        QTest::addColumn<int>("detectTime");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("powerOnScene");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("at the limits") << 60 << 1 << 14 << hex("3C010E");
        QTest::newRow("one above") << 61 << 2 << 15 << hex("000000");
        QTest::newRow("255 seconds") << 255 << 255 << 255 << hex("000000");
        QTest::newRow("zero") << 0 << 0 << 0 << hex("000000");
    }
    void settingsClamps()
    {
        QFETCH(int, detectTime);
        QFETCH(int, mode);
        QFETCH(int, powerOnScene);
        QFETCH(QByteArray, expected);
        auto s = newShow();
        s->MicShakeDetectTime = detectTime;
        s->MicShakeMode = mode;
        s->PowerOnScene = powerOnScene;
        const QByteArray image = buildOrFail(DeviceImage(), *s);
        QCOMPARE(image.mid(102, 3), expected);
        // The clamps apply to the image only.
        QCOMPARE(s->MicShakeDetectTime, detectTime);
        QCOMPARE(s->MicShakeMode, mode);
        QCOMPARE(s->PowerOnScene, powerOnScene);
    }

    // Settings bytes 37..99 are not derived from named fields. The reader stores them in
    // reservedSettings, and any DeviceImage writes them back from the show.
    void reservedSettingsCarried()
    {
        auto show = newShow();
        DeviceImage builder;
        QByteArray image = buildOrFail(builder, *show);
        QCOMPARE(image.mid(102 + 37, 63), QByteArray(63, '\0'));
        DeviceImage::ReservedSettings pattern{};
        for (int k = 0; k < 63; ++k) {
            pattern[k] = std::uint8_t(0xA0 + k);
            image[102 + 37 + k] = char(pattern[k]);
        }
        DeviceImage reader;
        QCOMPARE(DeviceImage::checkImage(image).kind, ShowProblem::None);
        reader.Fun_ParseImage(image, *show);
        QVERIFY(show->reservedSettings == pattern);
        QCOMPARE(buildOrFail(reader, *show), image);
        // The bytes belong to the show, whichever coder builds it; another show has its own.
        QCOMPARE(buildOrFail(builder, *show), image);
        QCOMPARE(buildOrFail(builder, *newShow()).mid(102 + 37, 63), QByteArray(63, '\0'));
    }

    // Each kind of damage spoils the 3-byte address table, yet checkImage still accepts the image
    // and the reader falls back to what is left.
    void damagedFixtureAddresses_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("tag misspelt") << 0;
        QTest::newRow("offset beyond the image") << 1;
        QTest::newRow("offset negative") << 2;
        QTest::newRow("image ends inside the section") << 3;
    }
    void damagedFixtureAddresses()
    {
        QFETCH(int, damage);
        auto src = newShow();
        fillSmallShow(*src);
        QByteArray image = buildOrFail(DeviceImage(), *src);
        const qsizetype at = sectionOffset(image, FixtureAddressSlot);
        switch (damage) {
        case 0:
            // The frame ends at `at`, with four FF bytes before it, so at−5 is the last character
            // of the 12-character tag.
            image[at - 5] = '3';
            break;
        case 1:
            putLong(image, 8 + 4 * FixtureAddressSlot, 0x7FFFFFF0);
            break;
        case 2:
            putLong(image, 8 + 4 * FixtureAddressSlot, 0xFFFFFFF0);
            break;
        case 3:
            // The length field is corrected so that the image is read rather than refused as cut
            // short.
            image.truncate(at + 5); // fixture 1, and fixture 2 without its channel count
            putLong(image, 4, quint32(image.size()));
            break;
        }
        QCOMPARE(DeviceImage::checkImage(image).kind, ShowProblem::None);
        auto got = newShow();
        DeviceImage().Fun_ParseImage(image, *got);
        if (damage == 3) {
            QCOMPARE(got->FixtureStartAddress[1], Integer(300));
            QCOMPARE(got->FixtureChannelCount[1], Integer(6));
            QCOMPARE(got->FixtureStartAddress[2], Integer(40));
            QCOMPARE(got->FixtureChannelCount[2], Integer(18)); // from the 8-bit table
            return;
        }
        // The 8-bit table holds 0, 0 for the fixture at address 300: it comes back unpatched.
        QCOMPARE(got->FixtureStartAddress[1], Integer(0));
        QCOMPARE(got->FixtureChannelCount[1], Integer(0));
        QCOMPARE(got->FixtureStartAddress[2], Integer(40));
        QCOMPARE(got->FixtureChannelCount[2], Integer(18));
        QCOMPARE(got->ProgramStepCount[3], Integer(3));
        QCOMPARE(got->MicShakeDetectTime, 30);
    }

    // Full-overlay picks for three slots of scene 1, and mic-shake values for scenes 1 and 13, let
    // each case show which bytes were read.
    void damagedFullOverlay()
    {
        auto src = newShow();
        src->SceneFullOverlay[1][1] = 7;
        src->SceneFullOverlay[1][2] = 2;
        src->SceneFullOverlay[1][3] = 1;
        src->SceneMicShakeProgram[1] = 5;
        src->SceneMicShakeOverlay[13] = 1;
        const QByteArray image = buildOrFail(DeviceImage(), *src);
        const qsizetype at = sectionOffset(image, FullOverlaySlot);

        // A misspelt tag: the section is read as the mic-shake blocks alone, from its first byte.
        QByteArray misspelt = image;
        // The changed byte lies inside the "Quandiejia" tag. The asserts show the first bytes 7,
        // 2, 1 being read as scene 1's mic-shake program, overlay and stay.
        misspelt[at - 6] = 'X';
        auto got = newShow();
        got->SceneFullOverlay[4][1] = 9;
        got->Fun_ClearShow();
        DeviceImage().Fun_ParseImage(misspelt, *got);
        QCOMPARE(got->SceneFullOverlay[1][1], Long(0));
        QCOMPARE(got->SceneMicShakeProgram[1], Long(7));
        QCOMPARE(got->SceneMicShakeOverlay[1], Long(2));
        QCOMPARE(got->SceneMicShakeStay[1], Long(1));

        // A section beyond the image: the tables keep what they hold.
        QByteArray missing = image;
        // An offset equal to the image size points past the last byte.
        putLong(missing, 8 + 4 * FullOverlaySlot, quint32(image.size()));
        auto kept = newShow();
        kept->SceneMicShakeOverlay[13] = 0;
        // Stay[2] is set before the clear and still expected as 1 afterwards, so neither the clear
        // nor the read resets it.
        kept->SceneMicShakeStay[2] = 1;
        kept->Fun_ClearShow();
        DeviceImage().Fun_ParseImage(missing, *kept);
        QCOMPARE(kept->SceneFullOverlay[1][1], Long(0));
        QCOMPARE(kept->SceneMicShakeProgram[1], Long(0));
        QCOMPARE(kept->SceneMicShakeOverlay[13], Long(0));
        QCOMPARE(kept->SceneMicShakeStay[2], Long(1));

        // Cut inside the mic-shake blocks: what is there is read, the rest keeps its value.
        QByteArray cut = image.left(at + 65 + 3);
        putLong(cut, 4, quint32(cut.size()));
        auto part = newShow();
        part->SceneMicShakeOverlay[13] = 0;
        DeviceImage().Fun_ParseImage(cut, *part);
        QCOMPARE(part->SceneFullOverlay[1][3], Long(1));
        QCOMPARE(part->SceneMicShakeProgram[1], Long(5));
        QCOMPARE(part->SceneMicShakeOverlay[13], Long(0));
    }

    // When an image is refused, index and limit locate the offending item and the bound it broke.
    // Both are 0 for accepted images.
    void checkImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind"); // ShowProblem::Kind; None = accepted
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("limit");
        auto show = newShow();
        fillSmallShow(*show);
        const QByteArray image = buildOrFail(DeviceImage(), *show);
        const qsizetype len = image.size();
        auto patched = [&](qsizetype pos, const QByteArray &with) {
            QByteArray b = image;
            b.replace(pos, with.size(), with);
            return b;
        };
        auto lengthField = [&](quint32 v) {
            QByteArray b = image;
            putLong(b, 4, v);
            return b;
        };
        auto slot = [&](Slot s, quint32 v) {
            QByteArray b = image;
            putLong(b, 8 + 4 * s, v);
            return b;
        };
        const qsizetype fixtures = sectionOffset(image, FixtureSlot);
        const qsizetype addresses = sectionOffset(image, FixtureAddressSlot);
        const qsizetype programs = sectionOffset(image, ProgramSlot);

        const int ok = ShowProblem::None;
        QTest::newRow("valid") << image << ok << 0 << qint64(0);
        // Bytes after the length the image declares are ignored.
        QTest::newRow("bytes after the image") << image + "xyz" << ok << 0 << qint64(0);
        QTest::newRow("empty") << QByteArray() << int(ShowProblem::ImageTooShort) << 0 << qint64(0);
        // 87 bytes is one short of the 88-byte header.
        QTest::newRow("shorter than the header")
            << image.left(87) << int(ShowProblem::ImageTooShort) << 0 << qint64(0);
        QTest::newRow("wrong magic") << patched(0, hex("20160525")) << int(ShowProblem::NotAShow) << 0
                                     << qint64(0);
        QTest::newRow("text file") << QByteArray(200, 'a') << int(ShowProblem::NotAShow) << 0 << qint64(0);
        QTest::newRow("cut short") << image.left(len - 1) << int(ShowProblem::ImageCutShort) << 0
                                   << qint64(0);
        QTest::newRow("length field one above")
            << lengthField(quint32(len + 1)) << int(ShowProblem::ImageCutShort) << 0 << qint64(0);
        // 2097002 is one above the limit. The field is unsigned, so 0xFFFFFFFF is refused as too
        // large, not as negative.
        QTest::newRow("length field above the limit")
            << lengthField(2097002) << int(ShowProblem::ImageLengthTooLarge) << 0 << qint64(2097001);
        QTest::newRow("length field negative")
            << lengthField(0xFFFFFFFF) << int(ShowProblem::ImageLengthTooLarge) << 0 << qint64(2097001);
        const int settings = ShowProblem::SettingsDamaged;
        // The settings need 100 bytes: offset len−99 leaves 99 and is refused, while len−100 is
        // accepted.
        QTest::newRow("settings end outside")
            << slot(SettingsSlot, quint32(len - 99)) << settings << 0 << qint64(0);
        QTest::newRow("settings offset negative")
            << slot(SettingsSlot, 0xFFFFFF00) << settings << 0 << qint64(0);
        QTest::newRow("settings offset huge") << slot(SettingsSlot, 0x7FFFFFFF) << settings << 0 << qint64(0);
        QTest::newRow("settings at the very end")
            << slot(SettingsSlot, quint32(len - 100)) << ok << 0 << qint64(0);
        const int table = ShowProblem::FixtureTableDamaged;
        // The fixture table is 112 bytes, so an offset of len−111 leaves it one byte short.
        QTest::newRow("fixture table end outside")
            << slot(FixtureSlot, quint32(len - 111)) << table << 0 << qint64(0);
        QTest::newRow("fixture table offset huge")
            << slot(FixtureSlot, 0x7FFFFFFF) << table << 0 << qint64(0);
        const int channels = ShowProblem::FixtureChannelsDamaged;
        // fixtures+3 is fixture 2's count byte in the 2-byte table, and addresses+5 is its count
        // in the 3-byte table. 0x15 is 21, over the limit of 20, so fixture 2 is reported.
        QTest::newRow("21 channels in DengJu_addr")
            << patched(fixtures + 3, hex("15")) << channels << 2 << qint64(20);
        QTest::newRow("21 channels in DengJu_addr2")
            << patched(addresses + 5, hex("15")) << channels << 2 << qint64(20);
        {
            // addresses−16 is the first character of the 20-byte frame's tag. With the tag damaged
            // the table is skipped, so its 21 is never checked.
            QByteArray b = patched(addresses - 16, "X");
            b[addresses + 5] = 21;
            QTest::newRow("21 channels behind a damaged DengJu_addr2 tag") << b << ok << 0 << qint64(0);
        }
        // The count byte of program 130's record becomes 0xC9, which is 201.
        QTest::newRow("201 steps") << patched(programs + 10LL * 129 + 2, hex("C9"))
                                   << int(ShowProblem::ProgramStepsDamaged) << 130 << qint64(200);
        QTest::newRow("200 steps in a program") << patched(programs + 2, hex("C8")) << ok << 0 << qint64(0);
        // A program table or step data out of reach is not refused by checkImage.
        QTest::newRow("program table outside") << slot(ProgramSlot, quint32(len)) << ok << 0 << qint64(0);
        QTest::newRow("step data offset huge") << slot(StepDataSlot, 0x7FFFFFFF) << ok << 0 << qint64(0);
    }
    void checkImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(qint64, limit);
        const ShowProblem got = DeviceImage::checkImage(bytes);
        QCOMPARE(int(got.kind), kind);
        QCOMPARE(got.index, index);
        QCOMPARE(got.limit, limit);
        // Reading never leaves the bytes, accepted or not (the sanitizers watch this).
        auto show = newShow();
        DeviceImage().Fun_ParseImage(bytes, *show);
    }

    // With its original length field, only the whole image passes. With the length made honest,
    // the prefix is accepted once it reaches the end of the fixture table, whatever sections are
    // cut after that.
    void everyPrefixIsReadOrRefused()
    {
        auto src = newShow();
        fillSmallShow(*src);
        const QByteArray image = buildOrFail(DeviceImage(), *src);
        const qsizetype fixtureTableEnd = sectionOffset(image, FixtureSlot) + 112;
        auto show = newShow();
        DeviceImage reader;
        for (qsizetype n = 0; n <= image.size(); ++n) {
            const QByteArray prefix = image.left(n);
            const ShowProblem asIs = DeviceImage::checkImage(prefix);
            QVERIFY2(asIs.failed() == (n != image.size()), qPrintable(QString::number(n)));
            reader.Fun_ParseImage(prefix, *show);
            if (n < 8)
                continue;
            // The same prefix with its length field telling the truth: read as far as it goes.
            QByteArray honest = prefix;
            // From n = 8 the 4-byte length field at bytes 4..7 exists, so it can be rewritten.
            putLong(honest, 4, quint32(n));
            const ShowProblem problem = DeviceImage::checkImage(honest);
            QVERIFY2(problem.failed() == (n < fixtureTableEnd),
                     qPrintable(QStringLiteral("%1: kind %2").arg(n).arg(int(problem.kind))));
            reader.Fun_ParseImage(honest, *show);
        }
    }

    void buildLimits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("problem"); // ShowProblem::Kind; None = fits
        QTest::addColumn<int>("index");
        // A count of −1 marks rows where the reported count depends on the show and only needs to
        // exceed the limit.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("first-step offset 65530 fits")
            << 0 << int(ShowProblem::None) << 0 << qint64(0) << qint64(0);
        QTest::newRow("first-step offset 65540")
            << 1 << int(ShowProblem::StepOffsetTooLarge) << 34 << qint64(6554) << qint64(65535);
        QTest::newRow("image above 2097001 bytes")
            << 2 << int(ShowProblem::ImageTooLarge) << 0 << qint64(-1) << qint64(2097001);
        QTest::newRow("step data above 6097000 bytes")
            << 3 << int(ShowProblem::StepDataTooLarge) << 0 << qint64(0) << qint64(6097000);
        QTest::newRow("201 steps") << 4 << int(ShowProblem::StepCountOutOfRange) << 9 << qint64(0)
                                   << qint64(200);
        QTest::newRow("negative step count")
            << 5 << int(ShowProblem::StepCountOutOfRange) << 130 << qint64(0) << qint64(200);
        QTest::newRow("21 channels") << 6 << int(ShowProblem::ChannelCountOutOfRange) << 56 << qint64(0)
                                     << qint64(20);
    }
    void buildLimits()
    {
        QFETCH(int, kind);
        QFETCH(int, problem);
        QFETCH(int, index);
        QFETCH(qint64, count);
        QFETCH(qint64, limit);
        auto s = newShow();
        switch (kind) {
        case 0:
        case 1:
            // 32 × 200 + 153 = 6553 steps before program 34 puts its first step at 6553 × 10 =
            // 65530, which fits 65535. With 154 steps the offset is 65540, and the build is
            // refused at program 34 with count 6554.
            for (int p = 1; p <= 32; ++p)
                s->ProgramStepCount[p] = 200;
            s->ProgramStepCount[33] = Integer(kind == 0 ? 153 : 154);
            // Program 130 has steps, so its record carries the first-step offset 65530 that the
            // fitting case reads.
            s->ProgramStepCount[130] = 5;
            break;
        case 2:
            // Four heavy programs pass the image-size limit. Twelve reach the step-data limit
            // first.
            fillHeavyShow(*s, 4);
            break;
        case 3:
            fillHeavyShow(*s, 12);
            break;
        case 4:
            s->ProgramStepCount[9] = 201;
            break;
        case 5:
            // A negative count is refused the same way as 201.
            s->ProgramStepCount[130] = -1;
            break;
        case 6:
            s->FixtureChannelCount[56] = 21;
            break;
        }
        const ImageBuildResult r = DeviceImage().Fun_BuildImage(*s);
        if (problem == ShowProblem::None) {
            QVERIFY2(r.ok(), qPrintable(QString::number(r.problem.kind)));
            // With no fixture patched, the image grows only by 10 bytes for each of the 6558 step
            // entries.
            QCOMPARE(r.image.size(), DeviceImage::EmptyImageLength + 10LL * (6553 + 5));
            QCOMPARE(quint8(r.image[1666 + 10 * 129]) << 8 | quint8(r.image[1666 + 10 * 129 + 1]), 65530);
            return;
        }
        QCOMPARE(int(r.problem.kind), problem);
        QCOMPARE(r.problem.index, index);
        // The size of an image that does not fit depends on the show; it only has to be too big.
        if (count >= 0)
            QCOMPARE(r.problem.count, count);
        else
            QVERIFY(r.problem.count > limit);
        QCOMPARE(r.problem.limit, limit);
        QVERIFY(r.image.isEmpty());
    }

    // Each seed is read both into a fresh show and into a show that held another random show
    // before it was cleared.
    void randomRoundTrip_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("intoUsedShow");
        for (quint32 seed = 1; seed <= 4; ++seed) {
            QTest::addRow("seed %u, fresh show", seed) << seed << false;
            QTest::addRow("seed %u, cleared show", seed) << seed << true;
        }
    }
    void randomRoundTrip()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, intoUsedShow);
        auto src = newShow();
        RandomShow random(seed);
        random.fill(*src);
        DeviceImage builder;
        src->reservedSettings = random.reserved();
        const QByteArray image = buildOrFail(builder, *src);
        QVERIFY(!image.isEmpty());
        QCOMPARE(DeviceImage::checkImage(image).kind, ShowProblem::None);

        // The reading show: fresh, or one holding another show (kept twice: once as it was).
        auto before = newShow();
        auto got = newShow();
        if (intoUsedShow) {
            RandomShow(seed + 1000).fill(*before);
            RandomShow(seed + 1000).fill(*got);
        }
        got->Fun_ClearShow();
        DeviceImage reader;
        reader.Fun_ParseImage(image, *got);
        compareCarried(*src, *got, *before);
        // A QCOMPARE failing inside compareCarried returns only from that helper, so this check
        // ends the test.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(got->reservedSettings == src->reservedSettings);
        // What was read builds the very same image, unless labels of the earlier show were left.
        if (!intoUsedShow)
            QCOMPARE(buildOrFail(reader, *got), image);
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestDeviceImage)
#include "tst_device_image.moc"
