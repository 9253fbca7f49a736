// The device image builder, checker and reader. The image is a fixed 88-byte header with the
// section offsets, then ten sections, each framed as FF FF FF FF, its ASCII tag, FF FF FF FF.
// The layout is described once, in the first part of this file (named offsets, field tables and
// field lists); the builder and the reader both walk those descriptions.
#include "show/device_image.h"

#include "show/bounded_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tz58
{

namespace
{

// =============================================================================================
// The layout

// Sections in image order; the header slot of section i is at byte 8 + 4 * i.
enum Section : int {
    SettingsSection,
    FixtureSection,
    SceneSection,
    ProgramSection,
    StepSection,
    StepDataSection,
    FixtureRemarkSection,
    ChannelRemarkSection,
    FixtureAddressSection,
    FullOverlaySection,
    SectionCount
};
constexpr std::array<const char *, SectionCount> SectionTags = {
    "QuanJu", "DengJu_addr",    "cj_chengxu",      "ChengXu",      "Bu_",
    "ShuJu",  "DengJu_miaoshu", "TongDao_miaoshu", "DengJu_addr2", "Quandiejia"};

// A section's frame: FrameFillLength bytes FrameFill on either side of its tag.
constexpr std::uint8_t FrameFill = 0xFF;
constexpr qsizetype FrameFillLength = 4;

constexpr qsizetype tagLength(Section s)
{
    return qsizetype(std::char_traits<char>::length(SectionTags[s]));
}
constexpr qsizetype frameLength(Section s)
{
    return 2 * FrameFillLength + tagLength(s);
}

// Header: magic, image length, the ten section offsets (4 bytes each, big-endian), zeros up to
// the fill bytes 84..87.
constexpr qsizetype HeaderLength = 88;
constexpr qsizetype MagicAt = 0;
constexpr qsizetype LengthAt = 4;
constexpr qsizetype HeaderFillAt = 84;
constexpr std::uint8_t HeaderFill = 0x88;

constexpr qsizetype slotAt(int section)
{
    return 8 + 4 * qsizetype(section);
}
static_assert(slotAt(SectionCount) <= HeaderFillAt);

// Settings ("QuanJu"): 100 bytes, numbered 1..100. Bytes 1..37 carry the global settings (the
// fields below), bytes 38..100 are carried unchanged from the last image read.
constexpr qsizetype SettingsLength = 100;
static_assert(DeviceImage::ReservedSettingsFirst + DeviceImage::ReservedSettingsCount - 1 == SettingsLength);

// Marks a settings field whose value is carried as it is (as its low byte).
constexpr int NoClamp = -1;
struct SettingsField {
    int byte;          // its first byte, 1..37
    int width = 1;     // 1, or 2 for an address (high byte first)
    int max = NoClamp; // a larger value is written, and read back, as 0
};

// Hands every setting the block carries to visit(field, cell), in block order. `Show` is
// ShowData for the reader, const ShowData for the builder.
template <typename Show, typename Visit> void forEachSetting(Show &s, Visit &&visit)
{
    visit(SettingsField{.byte = 1, .max = MicShakeDetectTimeMax}, s.MicShakeDetectTime);
    visit(SettingsField{.byte = 2, .max = 1}, s.MicShakeMode);
    visit(SettingsField{.byte = 3, .max = 14}, s.PowerOnScene);
    for (int i = 1; i <= FanCount; ++i) {
        const int k = 4 + 5 * (i - 1); // bytes 4..8 for fan 1, 9..13 for fan 2
        visit(SettingsField{.byte = k, .width = 2}, s.FanAddress[i]);
        visit(SettingsField{.byte = k + 2}, s.FanPowerOnLevel[i]);
        visit(SettingsField{.byte = k + 3}, s.FanOpenLevel[i]);
        visit(SettingsField{.byte = k + 4}, s.FanCloseLevel[i]);
    }
    visit(SettingsField{.byte = 14, .width = 2}, s.AirConAddress);
    visit(SettingsField{.byte = 16}, s.AirConChannelCount);
    visit(SettingsField{.byte = 17}, s.AirConPowerOnState);
    for (int c = 1; c <= AirConChannelMax; ++c) {
        visit(SettingsField{.byte = 17 + c}, s.AirConOffLevels[c]);  // bytes 18..22
        visit(SettingsField{.byte = 22 + c}, s.AirConLowLevels[c]);  // bytes 23..27
        visit(SettingsField{.byte = 27 + c}, s.AirConMidLevels[c]);  // bytes 28..32
        visit(SettingsField{.byte = 32 + c}, s.AirConHighLevels[c]); // bytes 33..37
    }
}

// Fixture table ("DengJu_addr"): per fixture its start address and channel count, one byte
// each; a fixture above NarrowAddressMax is written as 0, 0.
constexpr qsizetype FixtureRecordLength = 2;
constexpr qsizetype FixtureAddressByte = 0;
constexpr qsizetype FixtureChannelsByte = 1;
constexpr int NarrowAddressMax = 255;
constexpr qsizetype FixtureTableLength = FixtureRecordLength * FixtureCount;

// Fixture addresses ("DengJu_addr2"): per fixture its start address (2 bytes, high first) and
// channel count.
constexpr qsizetype WideRecordLength = 3;
constexpr qsizetype WideAddressAt = 0;
constexpr qsizetype WideChannelsByte = 2;
constexpr qsizetype FixtureAddressLength = WideRecordLength * FixtureCount;

// Scene table ("cj_chengxu"): one block per scene, one byte per slot.
constexpr qsizetype SceneBlockLength = 100;
constexpr qsizetype SceneTableLength = SceneBlockLength * SceneCount;

// Hands the slot rows of scene n to visit(row, slots), in block order: the switch and overlay
// slots of each music category.
template <typename Show, typename Visit> void forEachSceneRow(Show &s, int n, Visit &&visit)
{
    visit(s.SceneNoBassSwitch[n], SwitchSlots);
    visit(s.SceneNoBassOverlay[n], OverlaySlots);
    visit(s.SceneSlowSwitch[n], SwitchSlots);
    visit(s.SceneSlowOverlay[n], OverlaySlots);
    visit(s.SceneFastSwitch[n], SwitchSlots);
    visit(s.SceneFastOverlay[n], OverlaySlots);
    visit(s.SceneClimaxSwitch[n], SwitchSlots);
    visit(s.SceneClimaxOverlay[n], OverlaySlots);
}
static_assert(SceneBlockLength == qsizetype(4) * (SwitchSlots + OverlaySlots));

// Program table ("ChengXu"): per program the offset of its first step record within the step
// table (2 bytes, high first), then one byte for each of ProgramRecordBytes, then zeros.
constexpr qsizetype ProgramRecordLength = 10;
constexpr qsizetype ProgramFirstStepAt = 0;
constexpr qsizetype ProgramBytesAt = 2;
constexpr std::array ProgramRecordBytes = {&ShowData::ProgramStepCount, &ShowData::ProgramRunMode,
                                           &ShowData::ProgramTrigger};
constexpr qsizetype ProgramStepCountByte = ProgramBytesAt; // the first of ProgramRecordBytes
constexpr qsizetype ProgramTableLength = ProgramRecordLength * ProgramCount;

// Step table ("Bu_"): per step the offset of its first fixture record within the step data
// (4 bytes, high first), then one byte for each of StepRecordBytes, then a zero.
constexpr qsizetype StepRecordLength = 10;
constexpr qsizetype StepDataOffsetAt = 0;
constexpr qsizetype StepBytesAt = 4;
constexpr std::array StepRecordBytes = {&ShowData::StepDuration, &ShowData::StepRepeatToStep,
                                        &ShowData::StepRepeatCount, &ShowData::StepBassMode,
                                        &ShowData::StepBassOverlayIndex};
static_assert(ProgramBytesAt + qsizetype(ProgramRecordBytes.size()) <= ProgramRecordLength);
static_assert(StepBytesAt + qsizetype(StepRecordBytes.size()) <= StepRecordLength);

// Step data ("ShuJu"): per step and patched fixture one record. Channels 1..16 are coded with
// masks: the flags byte says which of the four mask bytes follow (a mask byte is present exactly
// when it is not zero), the level mask bits give the channels whose levels follow, the fade mask
// bits the channels that fade and whose target levels follow. Channels above 16 follow as they
// are: their levels, their fade cells, their levels in the following step.
constexpr int MaskedChannels = 16;

// The flag bits of one pair of mask bytes: the low byte covers channels 1..8, the high byte
// channels 9..16.
struct MaskFlags {
    std::uint8_t low;
    std::uint8_t high;
};
constexpr MaskFlags FadeMaskFlags{0x80, 0x40};
constexpr MaskFlags LevelMaskFlags{0x20, 0x10};

// The bit of channel c (1..16) when the two bytes of a mask pair are taken as one 16-bit number,
// the byte of channels 1..8 on top: channel 1 is bit 15, channel 16 bit 0.
constexpr unsigned channelBit(int c)
{
    return 0x8000u >> (c - 1);
}

constexpr int MaxRecordLength = 1 + 2 + 2 + 2 * MaskedChannels + 3 * (ChannelsPerFixture - MaskedChannels);

// Labels: the first LabelUnits UTF-16 code units, 2 bytes each, high byte first. The fixture
// labels ("DengJu_miaoshu") start with one length byte per fixture (in code units); each channel
// label ("TongDao_miaoshu") has its own length byte (in bytes).
constexpr int LabelUnits = DeviceImage::RemarkLength;

// Full overlay and mic shake ("Quandiejia"): per scene its full-overlay picks, then per scene one
// byte for each of MicShakeBytes.
constexpr qsizetype FullOverlayPicksLength = qsizetype(FullOverlayImagePicks) * SceneCount;
constexpr std::array MicShakeBytes = {&ShowData::SceneMicShakeProgram, &ShowData::SceneMicShakeOverlay,
                                      &ShowData::SceneMicShakeStay};
constexpr qsizetype FullOverlayLength = FullOverlayPicksLength + qsizetype(MicShakeBytes.size()) * SceneCount;

constexpr qsizetype allFramesLength()
{
    qsizetype n = 0;
    for (int s = 0; s < SectionCount; ++s)
        n += frameLength(Section(s));
    return n;
}
// An empty show: every fixed section, a length byte per fixture label and nothing else.
static_assert(HeaderLength + allFramesLength() + SettingsLength + FixtureTableLength + SceneTableLength +
                  ProgramTableLength + FixtureCount + FixtureAddressLength + FullOverlayLength ==
              DeviceImage::EmptyImageLength);

std::uint8_t lowByte(std::int64_t value)
{
    return std::uint8_t(value & 0xFF);
}

// The high byte (which = 1) or the low byte (which = 2) of a 16-bit value.
std::uint8_t Fun_AddressByte(std::int64_t value, int which)
{
    return lowByte(which == 1 ? value >> 8 : value);
}

// =============================================================================================
// Building

// Writes into a buffer sized once. Writes past the end are dropped but still counted, so the
// builder learns how long an image that does not fit would have been without ever growing it.
class ImageWriter
{
public:
    explicit ImageWriter(QByteArray &out)
        : data_(reinterpret_cast<std::uint8_t *>(out.data())), capacity_(out.size())
    {
    }

    qsizetype pos() const { return pos_; }
    void put(std::uint8_t b)
    {
        if (pos_ < capacity_)
            data_[pos_] = b;
        ++pos_;
    }
    void putAt(qsizetype pos, std::uint8_t b)
    {
        if (pos >= 0 && pos < capacity_)
            data_[pos] = b;
    }
    void append(const std::uint8_t *bytes, qsizetype n)
    {
        if (n <= capacity_ - pos_)
            std::memcpy(data_ + pos_, bytes, std::size_t(n));
        pos_ += n;
    }
    void fill(std::uint8_t b, qsizetype n)
    {
        if (n <= capacity_ - pos_)
            std::memset(data_ + pos_, b, std::size_t(n));
        pos_ += n;
    }

private:
    std::uint8_t *data_;
    qsizetype capacity_;
    qsizetype pos_ = 0;
};

using SectionStarts = std::array<qsizetype, SectionCount>;

void Fun_PutLongBE(ImageWriter &w, qsizetype pos, std::int64_t value)
{
    for (int i = 0; i < 4; ++i)
        w.putAt(pos + i, lowByte(value >> (24 - 8 * i)));
}

void Fun_WriteSectionTag(ImageWriter &w, Section s)
{
    w.fill(FrameFill, FrameFillLength);
    w.append(reinterpret_cast<const std::uint8_t *>(SectionTags[s]), tagLength(s));
    w.fill(FrameFill, FrameFillLength);
}

// Writes the section's frame and notes where its data starts.
void beginSection(ImageWriter &w, Section s, SectionStarts &starts)
{
    Fun_WriteSectionTag(w, s);
    starts[s] = w.pos();
}

// A label as the image keeps it: its first LabelUnits UTF-16 code units.
qsizetype storedUnits(const QString &label)
{
    return std::min<qsizetype>(label.size(), LabelUnits);
}

void writeLabelUnits(ImageWriter &w, const QString &label)
{
    const qsizetype n = storedUnits(label);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = label.at(i).unicode();
        w.put(std::uint8_t(u >> 8));
        w.put(std::uint8_t(u & 0xFF));
    }
}

// The settings block. Clamped settings are written as 0; the settings themselves stay as they are.
std::array<std::uint8_t, SettingsLength> Fun_PackSettings(const ShowData &show,
                                                          const DeviceImage::ReservedSettings &reserved)
{
    std::array<std::uint8_t, SettingsLength> b{};
    forEachSetting(show, [&](SettingsField field, Long value) {
        if (field.max != NoClamp && value > field.max)
            value = 0;
        std::uint8_t *at = b.data() + field.byte - 1;
        if (field.width == 2) {
            at[0] = Fun_AddressByte(value, 1);
            at[1] = Fun_AddressByte(value, 2);
        } else {
            at[0] = lowByte(value);
        }
    });
    std::copy(reserved.begin(), reserved.end(), b.begin() + (DeviceImage::ReservedSettingsFirst - 1));
    return b;
}

// Counts the builder indexes tables with must stay within their storage; the editors keep them
// there, so this only stops a show damaged by other means.
ShowProblem checkShowRanges(const ShowData &show)
{
    for (int f = 1; f <= FixtureCount; ++f)
        if (show.FixtureChannelCount[f] < 0 || show.FixtureChannelCount[f] > ChannelsPerFixture)
            return {ShowProblem::ChannelCountOutOfRange, f, 0, ChannelsPerFixture, {}};
    for (int p = 1; p <= ProgramCount; ++p)
        if (show.ProgramStepCount[p] < 0 || show.ProgramStepCount[p] > MaxStepsPerProgram)
            return {ShowProblem::StepCountOutOfRange, p, 0, MaxStepsPerProgram, {}};
    return {};
}

struct ProgramTable {
    std::array<std::uint8_t, ProgramTableLength> bytes{};
    qsizetype stepTableLength = 0;
    ShowProblem problem;
};

ProgramTable Fun_BuildProgramTable(const ShowData &show)
{
    ProgramTable t;
    qsizetype offset = 0;
    for (int p = 1; p <= ProgramCount; ++p) {
        if (offset > DeviceImage::MaxProgramStepOffset) {
            t.problem = {ShowProblem::StepOffsetTooLarge,
                         p,
                         offset / StepRecordLength,
                         DeviceImage::MaxProgramStepOffset,
                         {}};
            return t;
        }
        std::uint8_t *r = t.bytes.data() + (p - 1) * ProgramRecordLength;
        r[ProgramFirstStepAt] = Fun_AddressByte(offset, 1);
        r[ProgramFirstStepAt + 1] = Fun_AddressByte(offset, 2);
        for (std::size_t i = 0; i < ProgramRecordBytes.size(); ++i)
            r[ProgramBytesAt + qsizetype(i)] = lowByte((show.*ProgramRecordBytes[i])[p]);
        offset += StepRecordLength * show.ProgramStepCount[p];
    }
    t.stepTableLength = offset;
    return t;
}

struct PatchedFixture {
    int fixture;
    int channels;
};

// The flags that announce the mask bytes of `bits` that are not zero.
std::uint8_t maskFlags(unsigned bits, MaskFlags flags)
{
    return std::uint8_t(((bits >> 8) ? flags.low : 0) | ((bits & 0xFF) ? flags.high : 0));
}

// Appends the mask bytes of `bits` that are not zero, low byte first.
int putMaskBytes(std::uint8_t *out, int n, unsigned bits)
{
    if (bits >> 8)
        out[n++] = std::uint8_t(bits >> 8);
    if (bits & 0xFF)
        out[n++] = std::uint8_t(bits & 0xFF);
    return n;
}

// One fixture record of step s (program p), whose channels fade toward step t. Returns its length.
int codeFixtureRecord(const ShowData &show, int p, PatchedFixture fx, int s, int t,
                      std::uint8_t (&out)[MaxRecordLength])
{
    const int f = fx.fixture;
    unsigned levelBits = 0;
    unsigned fadeBits = 0;
    std::uint8_t levels[MaskedChannels];
    std::uint8_t targets[MaskedChannels];
    int levelCount = 0;
    int fadeCount = 0;
    const int masked = std::min(fx.channels, MaskedChannels);
    for (int c = 1; c <= masked; ++c) {
        if (show.ChannelFade(p, f, s, c) == 1) {
            fadeBits |= channelBit(c);
            targets[fadeCount++] = lowByte(show.ChannelValue(p, f, t, c));
        }
        const std::int16_t v = show.ChannelValue(p, f, s, c);
        if (v > 0) {
            levelBits |= channelBit(c);
            levels[levelCount++] = lowByte(v);
        }
    }
    int n = 0;
    out[n++] = maskFlags(fadeBits, FadeMaskFlags) | maskFlags(levelBits, LevelMaskFlags);
    n = putMaskBytes(out, n, levelBits);
    for (int i = 0; i < levelCount; ++i)
        out[n++] = levels[i];
    n = putMaskBytes(out, n, fadeBits);
    for (int i = 0; i < fadeCount; ++i)
        out[n++] = targets[i];
    for (int c = MaskedChannels + 1; c <= fx.channels; ++c)
        out[n++] = lowByte(show.ChannelValue(p, f, s, c));
    for (int c = MaskedChannels + 1; c <= fx.channels; ++c)
        out[n++] = lowByte(show.ChannelFade(p, f, s, c));
    for (int c = MaskedChannels + 1; c <= fx.channels; ++c)
        out[n++] = lowByte(show.ChannelValue(p, f, t, c));
    return n;
}

// The longest record a fixture of that many channels can take.
int recordBound(int channels)
{
    const int masked = std::min(channels, MaskedChannels);
    return 1 + 2 + 2 + 2 * masked + 3 * std::max(0, channels - MaskedChannels);
}

// Step records go to the step table at `stepTablePos`, fixture records to the writer's position
// (the start of the step data). Returns false once the step data passes its limit.
bool Fun_BuildStepData(const ShowData &show, const std::vector<PatchedFixture> &patched, ImageWriter &w,
                       qsizetype stepTablePos)
{
    const qsizetype dataStart = w.pos();
    std::uint8_t record[MaxRecordLength];
    for (int p = 1; p <= ProgramCount; ++p) {
        const int steps = show.ProgramStepCount[p];
        for (int s = 1; s <= steps; ++s) {
            Fun_PutLongBE(w, stepTablePos + StepDataOffsetAt, w.pos() - dataStart);
            for (std::size_t i = 0; i < StepRecordBytes.size(); ++i)
                w.putAt(stepTablePos + StepBytesAt + qsizetype(i), lowByte((show.*StepRecordBytes[i])[p][s]));
            stepTablePos += StepRecordLength;

            // The step the fading channels head for: the next one, from the last back to the first.
            const int t = steps == 1 ? s : (s == steps ? 1 : s + 1);
            for (const PatchedFixture &fx : patched)
                w.append(record, codeFixtureRecord(show, p, fx, s, t, record));
            if (w.pos() - dataStart > DeviceImage::MaxStepDataLength)
                return false;
        }
    }
    return true;
}

// What the image of a show needs besides its step data, known before anything is written.
struct ImagePlan {
    std::vector<PatchedFixture> patched;
    qsizetype fixtureRemarkLength = FixtureCount; // the length bytes, then the labels
    qsizetype channelRemarkLength = 0;
    qsizetype tailLength = 0; // the sections behind the step data
    qsizetype capacity = 0;   // the longest image the show can give, capped
};

ImagePlan planImage(const ShowData &show, qsizetype stepTableLength)
{
    ImagePlan plan;
    qsizetype recordBoundPerStep = 0;
    for (int f = 1; f <= FixtureCount; ++f) {
        plan.fixtureRemarkLength += 2 * storedUnits(show.FixtureRemark[f]);
        if (!show.isPatched(f))
            continue;
        plan.patched.push_back({f, show.FixtureChannelCount[f]});
        recordBoundPerStep += recordBound(show.FixtureChannelCount[f]);
        for (int c = 1; c <= show.FixtureChannelCount[f]; ++c)
            plan.channelRemarkLength += 1 + 2 * storedUnits(show.ChannelRemark[f][c]);
    }
    plan.tailLength = frameLength(FixtureRemarkSection) + plan.fixtureRemarkLength +
                      frameLength(ChannelRemarkSection) + plan.channelRemarkLength +
                      frameLength(FixtureAddressSection) + FixtureAddressLength +
                      frameLength(FullOverlaySection) + FullOverlayLength;
    const qsizetype headLength =
        HeaderLength + frameLength(SettingsSection) + SettingsLength + frameLength(FixtureSection) +
        FixtureTableLength + frameLength(SceneSection) + SceneTableLength + frameLength(ProgramSection) +
        ProgramTableLength + frameLength(StepSection) + stepTableLength + frameLength(StepDataSection);
    const qsizetype stepDataBound = stepTableLength / StepRecordLength * recordBoundPerStep;
    // The image cannot be longer than this, and a longer one is refused anyway.
    plan.capacity = std::min(headLength + stepDataBound + plan.tailLength, DeviceImage::MaxImageLength);
    return plan;
}

// The header up to the step data section, whose frame is written too. The step table is left as
// zeros: the step data coder fills it.
void writeLeadingSections(ImageWriter &w, const ShowData &show, const DeviceImage::ReservedSettings &reserved,
                          const ProgramTable &programs, SectionStarts &starts)
{
    w.fill(0, HeaderFillAt);
    w.fill(HeaderFill, HeaderLength - HeaderFillAt);

    beginSection(w, SettingsSection, starts);
    const auto settings = Fun_PackSettings(show, reserved);
    w.append(settings.data(), SettingsLength);

    beginSection(w, FixtureSection, starts);
    for (int f = 1; f <= FixtureCount; ++f) {
        const bool wide = show.FixtureStartAddress[f] > NarrowAddressMax;
        w.put(wide ? 0 : lowByte(show.FixtureStartAddress[f]));
        w.put(wide ? 0 : lowByte(show.FixtureChannelCount[f]));
    }

    beginSection(w, SceneSection, starts);
    for (int n = 1; n <= SceneCount; ++n)
        forEachSceneRow(show, n, [&](const auto &row, int count) {
            for (int k = 1; k <= count; ++k)
                w.put(lowByte(row[k]));
        });

    beginSection(w, ProgramSection, starts);
    w.append(programs.bytes.data(), ProgramTableLength);

    beginSection(w, StepSection, starts);
    w.fill(0, programs.stepTableLength);

    beginSection(w, StepDataSection, starts);
}

// The sections behind the step data: labels, full addresses, full overlay and mic shake.
void writeTrailingSections(ImageWriter &w, const ShowData &show, const ImagePlan &plan, SectionStarts &starts)
{
    beginSection(w, FixtureRemarkSection, starts);
    for (int f = 1; f <= FixtureCount; ++f)
        w.put(std::uint8_t(storedUnits(show.FixtureRemark[f])));
    for (int f = 1; f <= FixtureCount; ++f)
        writeLabelUnits(w, show.FixtureRemark[f]);

    beginSection(w, ChannelRemarkSection, starts);
    for (const PatchedFixture &fx : plan.patched)
        for (int c = 1; c <= fx.channels; ++c) {
            const QString &label = show.ChannelRemark[fx.fixture][c];
            w.put(std::uint8_t(2 * storedUnits(label)));
            writeLabelUnits(w, label);
        }

    beginSection(w, FixtureAddressSection, starts);
    for (int f = 1; f <= FixtureCount; ++f) {
        w.put(Fun_AddressByte(show.FixtureStartAddress[f], 1));
        w.put(Fun_AddressByte(show.FixtureStartAddress[f], 2));
        w.put(lowByte(show.FixtureChannelCount[f]));
    }

    beginSection(w, FullOverlaySection, starts);
    for (int n = 1; n <= SceneCount; ++n)
        for (int i = 1; i <= FullOverlayImagePicks; ++i)
            w.put(lowByte(show.SceneFullOverlay[n][i]));
    for (int n = 1; n <= SceneCount; ++n)
        for (const auto field : MicShakeBytes)
            w.put(lowByte((show.*field)[n]));
}

void writeHeader(ImageWriter &w, qsizetype length, const SectionStarts &starts)
{
    Fun_PutLongBE(w, MagicAt, DeviceImage::Magic);
    Fun_PutLongBE(w, LengthAt, length);
    for (int s = 0; s < SectionCount; ++s)
        Fun_PutLongBE(w, slotAt(s), starts[s]);
}

// =============================================================================================
// Reading

using SectionOffsets = std::array<std::optional<std::int64_t>, SectionCount>;

// The part of `bytes` an image may be read from: up to its length field, never past its end.
std::int64_t readableLength(const QByteArray &bytes)
{
    const BoundedReader all(bytes, bytes.size());
    const std::optional<std::int32_t> length = all.longAt(LengthAt);
    if (!length)
        return bytes.size();
    return std::min<std::int64_t>(std::uint32_t(*length), bytes.size());
}

SectionOffsets readSectionOffsets(const BoundedReader &r)
{
    SectionOffsets o;
    for (int i = 0; i < SectionCount; ++i)
        if (const auto v = r.longAt(slotAt(i)))
            o[i] = *v;
    return o;
}

// Whether the tag of the given section stands right in front of its data.
bool hasTag(const BoundedReader &r, const SectionOffsets &o, Section s)
{
    if (!o[s])
        return false;
    return r.textAt(*o[s] - FrameFillLength - tagLength(s), SectionTags[s]);
}

template <typename Cell> void readByteInto(const BoundedReader &r, std::int64_t pos, Cell &cell)
{
    if (const auto b = r.byteAt(pos))
        cell = Cell(*b);
}

template <typename Cell> void readWordInto(const BoundedReader &r, std::int64_t pos, Cell &cell)
{
    if (const auto v = r.wordAt(pos))
        cell = Cell(*v);
}

QString decodeLabel(const std::uint8_t *bytes, int units)
{
    QString s(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        s[i] = QChar(char16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]));
    return s;
}

void Fun_UnpackSettings(const BoundedReader &r, std::int64_t at, ShowData &show,
                        DeviceImage::ReservedSettings &reserved)
{
    forEachSetting(show, [&](SettingsField field, Long &cell) {
        const std::int64_t pos = at + field.byte - 1;
        if (field.width == 2)
            readWordInto(r, pos, cell);
        else if (const auto b = r.byteAt(pos))
            cell = field.max != NoClamp && *b > field.max ? 0 : *b;
    });
    for (int k = 0; k < DeviceImage::ReservedSettingsCount; ++k)
        readByteInto(r, at + DeviceImage::ReservedSettingsFirst - 1 + k, reserved[k]);
}

void readFixtureTable(const BoundedReader &r, std::int64_t at, ShowData &show)
{
    for (int f = 1; f <= FixtureCount; ++f) {
        const std::int64_t rec = at + (f - 1) * FixtureRecordLength;
        readByteInto(r, rec + FixtureAddressByte, show.FixtureStartAddress[f]);
        readByteInto(r, rec + FixtureChannelsByte, show.FixtureChannelCount[f]);
    }
}

void readFixtureAddresses(const BoundedReader &r, std::int64_t at, ShowData &show)
{
    for (int f = 1; f <= FixtureCount; ++f) {
        const std::int64_t rec = at + (f - 1) * WideRecordLength;
        readWordInto(r, rec + WideAddressAt, show.FixtureStartAddress[f]);
        readByteInto(r, rec + WideChannelsByte, show.FixtureChannelCount[f]);
    }
}

void readSceneTable(const BoundedReader &r, std::int64_t at, ShowData &show)
{
    for (int n = 1; n <= SceneCount; ++n) {
        std::int64_t pos = at + (n - 1) * SceneBlockLength;
        forEachSceneRow(show, n, [&](auto &row, int count) {
            for (int k = 1; k <= count; ++k)
                readByteInto(r, pos++, row[k]);
        });
    }
}

// Each program's first-step offset within the step table, as far as the table can be read.
Table<std::int64_t, ProgramCount> Fun_ParseProgramTable(const BoundedReader &r, std::int64_t at,
                                                        ShowData &show)
{
    Table<std::int64_t, ProgramCount> firstStep{};
    for (int p = 1; p <= ProgramCount; ++p) {
        const std::int64_t rec = at + (p - 1) * ProgramRecordLength;
        readWordInto(r, rec + ProgramFirstStepAt, firstStep[p]);
        for (std::size_t i = 0; i < ProgramRecordBytes.size(); ++i)
            readByteInto(r, rec + ProgramBytesAt + std::int64_t(i), (show.*ProgramRecordBytes[i])[p]);
    }
    return firstStep;
}

// The mask pair announced by `flags`, channel 1 in the top bit.
unsigned readMask(ByteCursor &cur, std::uint8_t flags, MaskFlags mask)
{
    const unsigned low = (flags & mask.low) ? cur.next().value_or(0) : 0;
    const unsigned high = (flags & mask.high) ? cur.next().value_or(0) : 0;
    return low << 8 | high;
}

// Reads the fixture records of one step; cells a record does not mention keep their values.
void readFixtureRecords(ByteCursor &cur, ShowData &show, int p, int s,
                        const std::vector<PatchedFixture> &patched)
{
    for (const PatchedFixture &fx : patched) {
        if (cur.exhausted())
            return;
        const int f = fx.fixture;
        const std::uint8_t flags = cur.next().value_or(0);
        const unsigned levelBits = readMask(cur, flags, LevelMaskFlags);
        for (int c = 1; c <= MaskedChannels; ++c)
            if (levelBits & channelBit(c))
                if (const auto v = cur.next())
                    show.ChannelValue(p, f, s, c) = *v;
        const unsigned fadeBits = readMask(cur, flags, FadeMaskFlags);
        for (int c = 1; c <= MaskedChannels; ++c)
            if (fadeBits & channelBit(c)) {
                show.ChannelFade(p, f, s, c) = 1;
                cur.skip(1); // the fade target is only used by the controller
            }
        const int extra = fx.channels - MaskedChannels;
        if (extra > 0) {
            for (int c = MaskedChannels + 1; c <= fx.channels; ++c)
                if (const auto v = cur.next())
                    show.ChannelValue(p, f, s, c) = *v;
            for (int c = MaskedChannels + 1; c <= fx.channels; ++c)
                if (const auto v = cur.next())
                    show.ChannelFade(p, f, s, c) = *v;
            cur.skip(extra);
        }
    }
}

void Fun_ParseStepData(const BoundedReader &r, const SectionOffsets &o,
                       const Table<std::int64_t, ProgramCount> &firstStep, ShowData &show)
{
    if (!o[StepSection])
        return;
    std::vector<PatchedFixture> patched;
    for (int f = 1; f <= FixtureCount; ++f)
        if (show.isPatched(f))
            patched.push_back({f, std::min<int>(show.FixtureChannelCount[f], ChannelsPerFixture)});

    for (int p = 1; p <= ProgramCount; ++p) {
        const int steps = std::min<int>(show.ProgramStepCount[p], MaxStepsPerProgram);
        std::int64_t rec = *o[StepSection] + firstStep[p];
        for (int s = 1; s <= steps; ++s, rec += StepRecordLength) {
            const std::optional<std::int32_t> dataOffset = r.longAt(rec + StepDataOffsetAt);
            for (std::size_t i = 0; i < StepRecordBytes.size(); ++i)
                readByteInto(r, rec + StepBytesAt + std::int64_t(i), (show.*StepRecordBytes[i])[p][s]);
            if (!dataOffset || !o[StepDataSection] || patched.empty())
                continue;
            ByteCursor cur(r, *o[StepDataSection] + *dataOffset);
            readFixtureRecords(cur, show, p, s, patched);
        }
    }
}

void readFixtureRemarks(const BoundedReader &r, std::int64_t at, ShowData &show)
{
    ByteCursor text(r, at + FixtureCount);
    for (int f = 1; f <= FixtureCount; ++f) {
        const int units = r.byteAt(at + f - 1).value_or(0);
        if (units == 0)
            continue;
        if (const std::uint8_t *p = text.take(std::int64_t(2) * units))
            show.FixtureRemark[f] = decodeLabel(p, units);
    }
}

void readChannelRemarks(const BoundedReader &r, std::int64_t at, ShowData &show)
{
    ByteCursor cur(r, at);
    for (int f = 1; f <= FixtureCount; ++f) {
        if (!show.isPatched(f))
            continue;
        const int channels = std::min<int>(show.FixtureChannelCount[f], ChannelsPerFixture);
        for (int c = 1; c <= channels; ++c) {
            const std::optional<std::uint8_t> length = cur.next();
            if (!length)
                return;
            if (*length == 0)
                continue;
            // The tool writes two bytes per code unit; an odd last byte is not a whole unit.
            if (const std::uint8_t *p = cur.take(*length))
                show.ChannelRemark[f][c] = decodeLabel(p, *length / 2);
        }
    }
}

void readFullOverlay(const BoundedReader &r, const SectionOffsets &o, ShowData &show)
{
    if (!o[FullOverlaySection])
        return;
    std::int64_t pos = *o[FullOverlaySection];
    // Without its tag the section is taken to hold only the mic-shake blocks.
    if (hasTag(r, o, FullOverlaySection)) {
        for (int n = 1; n <= SceneCount; ++n)
            for (int i = 1; i <= FullOverlayImagePicks; ++i)
                readByteInto(r, pos++, show.SceneFullOverlay[n][i]);
    }
    for (int n = 1; n <= SceneCount; ++n)
        for (const auto field : MicShakeBytes)
            readByteInto(r, pos++, (show.*field)[n]);
}

bool sectionInside(const std::optional<std::int64_t> &offset, qsizetype length, std::int64_t limit)
{
    return offset && *offset >= 0 && *offset <= limit - length;
}

} // namespace

// ---------------------------------------------------------------------------------------------

ImageBuildResult DeviceImage::Fun_BuildImage(const ShowData &show) const
{
    if (ShowProblem problem = checkShowRanges(show); problem.failed())
        return {QByteArray(), problem};
    const ProgramTable programs = Fun_BuildProgramTable(show);
    if (programs.problem.failed())
        return {QByteArray(), programs.problem};
    const ImagePlan plan = planImage(show, programs.stepTableLength);

    QByteArray image(plan.capacity, Qt::Uninitialized);
    ImageWriter w(image);
    SectionStarts starts{};
    writeLeadingSections(w, show, show.reservedSettings, programs, starts);
    if (!Fun_BuildStepData(show, plan.patched, w, starts[StepSection]))
        return {QByteArray(), {ShowProblem::StepDataTooLarge, 0, 0, MaxStepDataLength, {}}};
    const qsizetype length = w.pos() + plan.tailLength;
    if (length > MaxImageLength)
        return {QByteArray(), {ShowProblem::ImageTooLarge, 0, length, MaxImageLength, {}}};
    writeTrailingSections(w, show, plan, starts);
    Q_ASSERT(w.pos() == length && length <= image.size());
    writeHeader(w, length, starts);
    image.resize(length);
    return {std::move(image), ShowProblem()};
}

ShowProblem DeviceImage::checkImage(const QByteArray &bytes)
{
    if (bytes.size() < HeaderLength)
        return {ShowProblem::ImageTooShort};
    const BoundedReader all(bytes, bytes.size());
    if (std::uint32_t(*all.longAt(MagicAt)) != Magic)
        return {ShowProblem::NotAShow};
    const std::uint32_t length = std::uint32_t(*all.longAt(LengthAt));
    if (length > std::uint32_t(MaxImageLength))
        return {ShowProblem::ImageLengthTooLarge, 0, 0, MaxImageLength, {}};
    if (length > std::uint32_t(bytes.size()))
        return {ShowProblem::ImageCutShort};

    const BoundedReader r(bytes, length);
    const SectionOffsets o = readSectionOffsets(r);
    if (!sectionInside(o[SettingsSection], SettingsLength, r.limit()))
        return {ShowProblem::SettingsDamaged};
    if (!sectionInside(o[FixtureSection], FixtureTableLength, r.limit()))
        return {ShowProblem::FixtureTableDamaged};

    // Counts above the tables' bounds: the reader and every editor index tables by them.
    const auto tooManyChannels = [](int f) {
        return ShowProblem{ShowProblem::FixtureChannelsDamaged, f, 0, ChannelsPerFixture, {}};
    };
    for (int f = 1; f <= FixtureCount; ++f)
        if (*r.byteAt(*o[FixtureSection] + (f - 1) * FixtureRecordLength + FixtureChannelsByte) >
            ChannelsPerFixture)
            return tooManyChannels(f);
    if (hasTag(r, o, FixtureAddressSection))
        for (int f = 1; f <= FixtureCount; ++f)
            if (r.byteAt(*o[FixtureAddressSection] + (f - 1) * WideRecordLength + WideChannelsByte)
                    .value_or(0) > ChannelsPerFixture)
                return tooManyChannels(f);
    if (o[ProgramSection])
        for (int p = 1; p <= ProgramCount; ++p)
            if (r.byteAt(*o[ProgramSection] + (p - 1) * ProgramRecordLength + ProgramStepCountByte)
                    .value_or(0) > MaxStepsPerProgram)
                return {ShowProblem::ProgramStepsDamaged, p, 0, MaxStepsPerProgram, {}};
    return {};
}

void DeviceImage::Fun_ParseImage(const QByteArray &bytes, ShowData &show)
{
    const BoundedReader r(bytes, readableLength(bytes));
    const SectionOffsets o = readSectionOffsets(r);

    if (o[SettingsSection])
        Fun_UnpackSettings(r, *o[SettingsSection], show, show.reservedSettings);
    if (o[FixtureSection])
        readFixtureTable(r, *o[FixtureSection], show);
    // The full 16-bit addresses, when the section is there; otherwise the 8-bit ones stay.
    if (hasTag(r, o, FixtureAddressSection))
        readFixtureAddresses(r, *o[FixtureAddressSection], show);
    if (o[SceneSection])
        readSceneTable(r, *o[SceneSection], show);
    if (o[ProgramSection]) {
        const auto firstStep = Fun_ParseProgramTable(r, *o[ProgramSection], show);
        Fun_ParseStepData(r, o, firstStep, show);
    }
    if (o[FixtureRemarkSection])
        readFixtureRemarks(r, *o[FixtureRemarkSection], show);
    if (o[ChannelRemarkSection])
        readChannelRemarks(r, *o[ChannelRemarkSection], show);
    readFullOverlay(r, o, show);
}

} // namespace tz58
