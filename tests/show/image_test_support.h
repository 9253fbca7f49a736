// Helpers shared by the image and show-file tests: reading header fields, patching images,
// seeded random shows, and the comparison of everything an image carries.
#pragma once

#include "show/device_image.h"
#include "show/show_data.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QTest>
#include <memory>

namespace tz58::test
{

// Header slots of the section offsets, in image order.
enum Slot {
    // Slot s names the 4-byte section offset stored at byte 8 + 4*s of the header. The enumerators
    // must stay in image order.
    SettingsSlot,
    FixtureSlot,
    SceneSlot,
    ProgramSlot,
    StepSlot,
    StepDataSlot,
    FixtureRemarkSlot,
    ChannelRemarkSlot,
    FixtureAddressSlot,
    FullOverlaySlot
};

// Returns a default-constructed show that the caller owns.
inline std::unique_ptr<ShowData> newShow()
{
    return std::make_unique<ShowData>();
}

// Reads four bytes big-endian, most significant byte first, so 00 00 01 2C gives 300. Each char is
// cast through quint8 so that bytes of 0x80 and above are not sign-extended. pos..pos+3 must lie
// inside b.
inline quint32 longAt(const QByteArray &b, qsizetype pos)
{
    return quint32(quint8(b[pos])) << 24 | quint32(quint8(b[pos + 1])) << 16 |
           quint32(quint8(b[pos + 2])) << 8 | quint32(quint8(b[pos + 3]));
}

// This is the inverse of longAt: 300 is written as 00 00 01 2C. The bytes must already exist,
// because operator[] does not grow the array.
inline void putLong(QByteArray &b, qsizetype pos, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char(v >> (24 - 8 * i));
}

// The 32-bit field is zero-extended, so a field such as 0xFFFFFFF0 comes back as a large positive
// offset, never a negative one.
inline qsizetype sectionOffset(const QByteArray &image, Slot slot)
{
    return longAt(image, 8 + 4 * slot);
}

// QByteArray::fromHex skips non-hex characters, so expected bytes can be written in
// space-separated groups.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// On failure the problem kind is logged and the image is still returned. buildLimits shows that a
// failed build leaves that image empty, so the caller's comparison fails visibly.
inline QByteArray buildOrFail(const DeviceImage &image, const ShowData &show)
{
    const ImageBuildResult r = image.Fun_BuildImage(show);
    if (!r.ok())
        qWarning("build failed: problem %d", int(r.problem.kind));
    return r.image;
}

// A small show touching every section: two fixtures (one above address 255), a program of three
// steps with levels and fades, labels, scene slots and settings.
inline void fillSmallShow(ShowData &s)
{
    // Address 300 does not fit in a byte. damagedFixtureAddresses relies on this fixture coming
    // back unpatched from the 8-bit table.
    s.FixtureStartAddress[1] = 300;
    s.FixtureChannelCount[1] = 6;
    s.FixtureStartAddress[2] = 40;
    s.FixtureChannelCount[2] = 18;
    s.FixtureRemark[1] = QStringLiteral("摇头灯");
    s.ChannelRemark[1][1] = QStringLiteral("红");
    // Channel 17 lies above 16, which reaches the coding of the extra channels.
    s.ChannelRemark[2][17] = QStringLiteral("Strobe");
    // Only program 3 has steps. Levels follow (st*37 + c*11) % 256, so step 1, channel 1 gets 48.
    // A fade of 1 is set where (st + c) is a multiple of 3, for example step 1, channel 2.
    s.ProgramStepCount[3] = 3;
    s.ProgramRunMode[3] = 1;
    s.ProgramTrigger[3] = 2;
    for (int st = 1; st <= 3; ++st) {
        s.StepDuration[3][st] = Integer(10 * st);
        s.StepBassMode[3][st] = Integer(st);
        for (int c = 1; c <= 18; ++c) {
            s.ChannelValue(3, 2, st, c) = std::int16_t((st * 37 + c * 11) % 256);
            s.ChannelFade(3, 2, st, c) = std::int16_t((st + c) % 3 == 0);
        }
        // Fixture 1 has 6 channels, so channel 2 lies inside its count and is carried.
        s.ChannelValue(3, 1, st, 2) = std::int16_t(100 + st);
        s.ChannelFade(3, 1, st, 2) = 1;
    }
    s.SceneNoBassSwitch[1][4] = 4;
    s.SceneClimaxOverlay[13][5] = 100;
    s.SceneFullOverlay[2][1] = 7;
    s.SceneMicShakeProgram[2] = 3;
    s.SceneMicShakeStay[2] = 1;
    // 30, and power-on scene 5, stay within the limits (60 and 14) that compareCarried clamps, so
    // they come back as set.
    s.MicShakeDetectTime = 30;
    s.PowerOnScene = 5;
    s.FanAddress[2] = 500;
    s.AirConAddress = 512;
    s.AirConChannelCount = 5;
    s.AirConHighLevels[5] = 200;
}

// A seeded random show that uses every table the image carries, with values outside the
// image's reach where the format drops or clamps them.
class RandomShow
{
public:
    explicit RandomShow(quint32 seed) : rng_(seed) {}

    // below(n) gives 0..n-1. between is inclusive, so between(1, 5) = 1 + below(5), which is 1..5.
    // A given seed always replays the same sequence.
    int below(int n) { return int(rng_.bounded(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

    // One label in four is empty. The others have 1..14 units, so the cut to 10 units is
    // exercised. Units come from 'A'..'z' (including the punctuation between Z and a), the CJK
    // unified range, or any non-zero 16-bit value.
    QString label()
    {
        const int n = below(4) == 0 ? 0 : between(1, 14);
        QString s;
        for (int i = 0; i < n; ++i) {
            switch (below(3)) {
            case 0:
                s += QChar(char16_t(between('A', 'z')));
                break;
            case 1:
                s += QChar(char16_t(between(0x4E00, 0x9FFF)));
                break;
            default:
                s += QChar(char16_t(between(1, 0xFFFF)));
                break;
            }
        }
        return s;
    }

    void fill(ShowData &s)
    {
        // A quarter of the fixtures are unpatched. Either the address is 0 with a count of 0..20,
        // or the address is set with a count of 0, because the count is drawn only when the
        // address is 0.
        for (int f = 1; f <= FixtureCount; ++f) {
            switch (below(4)) {
            case 0: // unpatched: address or count missing
                s.FixtureStartAddress[f] = Integer(below(2) ? 0 : between(1, 512));
                s.FixtureChannelCount[f] = Integer(s.FixtureStartAddress[f] ? 0 : between(0, 20));
                break;
            default:
                s.FixtureStartAddress[f] = Integer(between(1, 512));
                s.FixtureChannelCount[f] = Integer(between(1, 20));
            }
            s.FixtureRemark[f] = label();
            for (int c = 1; c <= ChannelsPerFixture; ++c)
                s.ChannelRemark[f][c] = label();
        }
        // Run mode and trigger get full byte values for every program, including programs without
        // steps.
        for (int p = 1; p <= ProgramCount; ++p) {
            s.ProgramRunMode[p] = Integer(below(256));
            s.ProgramTrigger[p] = Integer(below(256));
        }
        // The 2..6 draws may pick the same program twice, in which case the later draw rewrites
        // its count. The first draw always gets exactly one step.
        const int programs = between(2, 6);
        for (int i = 0; i < programs; ++i) {
            const int p = between(1, ProgramCount);
            const int steps = i == 0 ? 1 : between(1, 5);
            s.ProgramStepCount[p] = Integer(steps);
            for (int st = 1; st <= steps + 1; ++st) { // one step beyond the count, never carried
                s.StepDuration[p][st] = Integer(below(256));
                s.StepRepeatToStep[p][st] = Integer(below(256));
                s.StepRepeatCount[p][st] = Integer(below(256));
                s.StepBassMode[p][st] = Integer(below(256));
                s.StepBassOverlayIndex[p][st] = Integer(below(256));
                for (int f = 1; f <= FixtureCount; ++f)
                    for (int c = 1; c <= ChannelsPerFixture; ++c) {
                        // A third of the levels are 0. A quarter of the fades are 2, which
                        // channels 1..16 read back as 0 and channels 17 and up keep.
                        s.ChannelValue(p, f, st, c) = std::int16_t(below(3) == 0 ? 0 : below(256));
                        s.ChannelFade(p, f, st, c) = std::int16_t(below(4) == 0 ? 2 : below(2));
                    }
            }
        }
        // This generic lambda fills entries [1..SceneCount][1..count] of any scene table with byte
        // values.
        auto scene = [&](auto &table, int count) {
            for (int n = 1; n <= SceneCount; ++n)
                for (int k = 1; k <= count; ++k)
                    table[n][k] = below(256);
        };
        scene(s.SceneNoBassSwitch, SwitchSlots);
        scene(s.SceneNoBassOverlay, OverlaySlots);
        scene(s.SceneSlowSwitch, SwitchSlots);
        scene(s.SceneSlowOverlay, OverlaySlots);
        scene(s.SceneFastSwitch, SwitchSlots);
        scene(s.SceneFastOverlay, OverlaySlots);
        scene(s.SceneClimaxSwitch, SwitchSlots);
        scene(s.SceneClimaxOverlay, OverlaySlots);
        // The storage bound goes past FullOverlayImagePicks, so compareCarried expects 0 back for
        // the picks above it.
        scene(s.SceneFullOverlay, FullOverlayStorageBound); // picks 6..10 are never carried
        for (int n = 1; n <= SceneCount; ++n) {
            s.SceneMicShakeProgram[n] = below(7);
            s.SceneMicShakeOverlay[n] = below(2);
            s.SceneMicShakeStay[n] = below(2);
        }
        // The ranges reach past the clamp limits (60, 1, 14), so compareCarried's read-back-as-0
        // rule gets exercised.
        s.MicShakeDetectTime = below(256);
        s.MicShakeMode = below(3);
        s.PowerOnScene = below(20);
        for (int i = 1; i <= FanCount; ++i) {
            // 0..512 covers the unset address and the highest address.
            s.FanAddress[i] = below(513);
            s.FanPowerOnLevel[i] = below(256);
            s.FanOpenLevel[i] = below(256);
            s.FanCloseLevel[i] = below(256);
        }
        s.AirConAddress = below(513);
        // Only 3 or 5 channels are drawn.
        s.AirConChannelCount = below(2) ? 3 : 5;
        s.AirConPowerOnState = below(4);
        for (int c = 1; c <= AirConChannelMax; ++c) {
            s.AirConOffLevels[c] = below(256);
            s.AirConLowLevels[c] = below(256);
            s.AirConMidLevels[c] = below(256);
            s.AirConHighLevels[c] = below(256);
        }
    }

    // Every reserved byte gets a random value 0..255, so a round trip shows each one being
    // carried.
    DeviceImage::ReservedSettings reserved()
    {
        DeviceImage::ReservedSettings r{};
        for (auto &b : r)
            b = std::uint8_t(below(256));
        return r;
    }

private:
    // Two RandomShows with the same seed fill identical shows. randomRoundTrip uses this to build
    // its `before` copy.
    QRandomGenerator rng_;
};

// Compares `got` (cleared, then read from the image of `src`) with `src` for everything the
// image carries. Labels come back cut to 10 units (channel remarks the image does not carry
// empty), the three clamped settings as 0, and a fade
// cell of channels 1..16 as 1 only where it was 1. Tables the image does not carry are compared
// with `before`, the reading show's state before it was cleared. Reports through QCOMPARE.
inline void compareCarried(const ShowData &src, const ShowData &got, const ShowData &before)
{
    for (int f = 1; f <= FixtureCount; ++f) {
        QCOMPARE(got.FixtureStartAddress[f], src.FixtureStartAddress[f]);
        QCOMPARE(got.FixtureChannelCount[f], src.FixtureChannelCount[f]);
        QCOMPARE(got.FixtureRemark[f], src.FixtureRemark[f].left(10));
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            const QString &label = src.ChannelRemark[f][c];
            // A channel remark is carried only for a patched fixture, within its channel count,
            // and when it is non-empty.
            const bool carried = src.isPatched(f) && c <= src.FixtureChannelCount[f] && !label.isEmpty();
            // The clear empties every channel remark, so one the image does not carry stays empty.
            QCOMPARE(got.ChannelRemark[f][c], carried ? label.left(10) : QString());
        }
    }
    for (int p = 1; p <= ProgramCount; ++p) {
        QCOMPARE(got.ProgramStepCount[p], src.ProgramStepCount[p]);
        QCOMPARE(got.ProgramRunMode[p], src.ProgramRunMode[p]);
        QCOMPARE(got.ProgramTrigger[p], src.ProgramTrigger[p]);
        const int steps = src.ProgramStepCount[p];
        // Steps up to one beyond the count are checked, capped by StepStorageBound. For the extra
        // step, the duration reads back as 0, while the other step fields keep the reading show's
        // earlier values.
        for (int st = 1; st <= steps + 1 && st <= StepStorageBound; ++st) {
            const bool in = st <= steps;
            QCOMPARE(got.StepDuration[p][st], in ? src.StepDuration[p][st] : Integer(0));
            QCOMPARE(got.StepRepeatToStep[p][st],
                     in ? src.StepRepeatToStep[p][st] : before.StepRepeatToStep[p][st]);
            QCOMPARE(got.StepRepeatCount[p][st],
                     in ? src.StepRepeatCount[p][st] : before.StepRepeatCount[p][st]);
            QCOMPARE(got.StepBassMode[p][st], in ? src.StepBassMode[p][st] : before.StepBassMode[p][st]);
            QCOMPARE(got.StepBassOverlayIndex[p][st],
                     in ? src.StepBassOverlayIndex[p][st] : before.StepBassOverlayIndex[p][st]);
            for (int f = 1; f <= FixtureCount; ++f)
                for (int c = 1; c <= ChannelsPerFixture; ++c) {
                    // Levels and fades are expected only in steps within the count and in channels
                    // within a patched fixture's count. Everything else reads back as 0.
                    const bool cell = in && src.isPatched(f) && c <= src.FixtureChannelCount[f];
                    const std::int16_t fade = src.ChannelFade(p, f, st, c);
                    QCOMPARE(got.ChannelValue(p, f, st, c),
                             cell ? src.ChannelValue(p, f, st, c) : std::int16_t(0));
                    // For channels 1..16 a stored fade of 2 reads back as 0 and only 1 stays 1.
                    // For channels 17 and up the low byte is kept, so 2 stays 2.
                    const std::int16_t expectedFade = !cell     ? std::int16_t(0)
                                                      : c <= 16 ? std::int16_t(fade == 1)
                                                                : std::int16_t(fade & 0xFF);
                    QCOMPARE(got.ChannelFade(p, f, st, c), expectedFade);
                }
        }
    }
    for (int n = 1; n <= SceneCount; ++n) {
        for (int k = 1; k <= SwitchSlots; ++k) {
            QCOMPARE(got.SceneNoBassSwitch[n][k], src.SceneNoBassSwitch[n][k]);
            QCOMPARE(got.SceneSlowSwitch[n][k], src.SceneSlowSwitch[n][k]);
            QCOMPARE(got.SceneFastSwitch[n][k], src.SceneFastSwitch[n][k]);
            QCOMPARE(got.SceneClimaxSwitch[n][k], src.SceneClimaxSwitch[n][k]);
        }
        for (int k = 1; k <= OverlaySlots; ++k) {
            QCOMPARE(got.SceneNoBassOverlay[n][k], src.SceneNoBassOverlay[n][k]);
            QCOMPARE(got.SceneSlowOverlay[n][k], src.SceneSlowOverlay[n][k]);
            QCOMPARE(got.SceneFastOverlay[n][k], src.SceneFastOverlay[n][k]);
            QCOMPARE(got.SceneClimaxOverlay[n][k], src.SceneClimaxOverlay[n][k]);
        }
        // Picks above FullOverlayImagePicks are not in the image and read back as 0.
        for (int i = 1; i <= FullOverlayStorageBound; ++i)
            QCOMPARE(got.SceneFullOverlay[n][i],
                     i <= FullOverlayImagePicks ? src.SceneFullOverlay[n][i] : Long(0));
        QCOMPARE(got.SceneMicShakeProgram[n], src.SceneMicShakeProgram[n]);
        QCOMPARE(got.SceneMicShakeOverlay[n], src.SceneMicShakeOverlay[n]);
        QCOMPARE(got.SceneMicShakeStay[n], src.SceneMicShakeStay[n]);
    }
    // A value above its limit reads back as 0: 61 gives 0, while 60 gives 60.
    QCOMPARE(got.MicShakeDetectTime, src.MicShakeDetectTime > 60 ? 0 : src.MicShakeDetectTime);
    QCOMPARE(got.MicShakeMode, src.MicShakeMode > 1 ? 0 : src.MicShakeMode);
    QCOMPARE(got.PowerOnScene, src.PowerOnScene > 14 ? 0 : src.PowerOnScene);
    for (int i = 1; i <= FanCount; ++i) {
        QCOMPARE(got.FanAddress[i], src.FanAddress[i]);
        QCOMPARE(got.FanPowerOnLevel[i], src.FanPowerOnLevel[i]);
        QCOMPARE(got.FanOpenLevel[i], src.FanOpenLevel[i]);
        QCOMPARE(got.FanCloseLevel[i], src.FanCloseLevel[i]);
    }
    QCOMPARE(got.AirConAddress, src.AirConAddress);
    QCOMPARE(got.AirConChannelCount, src.AirConChannelCount);
    QCOMPARE(got.AirConPowerOnState, src.AirConPowerOnState);
    for (int c = 1; c <= AirConChannelMax; ++c) {
        QCOMPARE(got.AirConOffLevels[c], src.AirConOffLevels[c]);
        QCOMPARE(got.AirConLowLevels[c], src.AirConLowLevels[c]);
        QCOMPARE(got.AirConMidLevels[c], src.AirConMidLevels[c]);
        QCOMPARE(got.AirConHighLevels[c], src.AirConHighLevels[c]);
    }
}

} // namespace tz58::test
