// The device image builder, checker and reader. The image is a fixed 88-byte header with the
// section offsets, then ten sections, each framed as FF FF FF FF, its ASCII tag, FF FF FF FF.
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

constexpr qsizetype HeaderLength = 88;
constexpr qsizetype SettingsLength = 100;
constexpr qsizetype FixtureTableLength = 2 * FixtureCount;
constexpr qsizetype SceneBlockLength = 100;
constexpr qsizetype SceneTableLength = SceneBlockLength * SceneCount;
constexpr qsizetype ProgramRecordLength = 10;
constexpr qsizetype ProgramTableLength = ProgramRecordLength * ProgramCount;
constexpr qsizetype StepRecordLength = 10;
constexpr qsizetype FixtureAddressLength = 3 * FixtureCount;
constexpr qsizetype FullOverlayPicksLength = FullOverlayImagePicks * SceneCount;
constexpr qsizetype FullOverlayLength = FullOverlayPicksLength + 3 * SceneCount;
constexpr int LabelUnits = DeviceImage::RemarkLength;
constexpr int MaskedChannels = 16; // channels 1..16 are coded with masks, 17..20 as they are
constexpr int MaxRecordLength = 1 + 2 + 2 + 2 * MaskedChannels + 3 * (ChannelsPerFixture - MaskedChannels);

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

constexpr qsizetype frameLength(Section s)
{
    return 8 + qsizetype(std::char_traits<char>::length(SectionTags[s]));
}

std::uint8_t lowByte(std::int64_t value)
{
    return std::uint8_t(value & 0xFF);
}

// The high byte (which = 1) or the low byte (which = 2) of a 16-bit value.
std::uint8_t Fun_AddressByte(std::int64_t value, int which)
{
    return lowByte(which == 1 ? value >> 8 : value);
}

// ---------------------------------------------------------------------------------------------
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

void Fun_PutLongBE(ImageWriter &w, qsizetype pos, std::int64_t value)
{
    for (int i = 0; i < 4; ++i)
        w.putAt(pos + i, lowByte(value >> (24 - 8 * i)));
}

void Fun_WriteSectionTag(ImageWriter &w, Section s)
{
    w.fill(0xFF, 4);
    const char *tag = SectionTags[s];
    w.append(reinterpret_cast<const std::uint8_t *>(tag), qsizetype(std::strlen(tag)));
    w.fill(0xFF, 4);
}

// A label as the image keeps it: its first 10 UTF-16 code units.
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

// Settings bytes 1..100 (index 0 unused). Out-of-range detection time, mic-shake mode and
// power-on scene are written as 0; the settings themselves stay as they are.
std::array<std::uint8_t, SettingsLength + 1> Fun_PackSettings(const ShowData &show,
                                                              const DeviceImage::ReservedSettings &reserved)
{
    std::array<std::uint8_t, SettingsLength + 1> b{};
    b[1] = show.MicShakeDetectTime > MicShakeDetectTimeMax ? 0 : lowByte(show.MicShakeDetectTime);
    b[2] = show.MicShakeMode > 1 ? 0 : lowByte(show.MicShakeMode);
    b[3] = show.PowerOnScene > 14 ? 0 : lowByte(show.PowerOnScene);
    for (int i = 1; i <= FanCount; ++i) {
        const int k = 4 + 5 * (i - 1);
        b[k] = Fun_AddressByte(show.FanAddress[i], 1);
        b[k + 1] = Fun_AddressByte(show.FanAddress[i], 2);
        b[k + 2] = lowByte(show.FanPowerOnLevel[i]);
        b[k + 3] = lowByte(show.FanOpenLevel[i]);
        b[k + 4] = lowByte(show.FanCloseLevel[i]);
    }
    b[14] = Fun_AddressByte(show.AirConAddress, 1);
    b[15] = Fun_AddressByte(show.AirConAddress, 2);
    b[16] = lowByte(show.AirConChannelCount);
    b[17] = lowByte(show.AirConPowerOnState);
    for (int c = 1; c <= AirConChannelMax; ++c) {
        b[17 + c] = lowByte(show.AirConOffLevels[c]);
        b[22 + c] = lowByte(show.AirConLowLevels[c]);
        b[27 + c] = lowByte(show.AirConMidLevels[c]);
        b[32 + c] = lowByte(show.AirConHighLevels[c]);
    }
    for (int k = 0; k < DeviceImage::ReservedSettingsCount; ++k)
        b[DeviceImage::ReservedSettingsFirst + k] = reserved[k];
    return b;
}

// Counts the builder indexes tables with must stay within their storage; the editors keep them
// there, so this only stops a show damaged by other means.
QString checkShowRanges(const ShowData &show)
{
    for (int f = 1; f <= FixtureCount; ++f)
        if (show.FixtureChannelCount[f] < 0 || show.FixtureChannelCount[f] > ChannelsPerFixture)
            return QStringLiteral("灯具%1的通道数不在0~20之间，无法生成数据！").arg(f);
    for (int p = 1; p <= ProgramCount; ++p)
        if (show.ProgramStepCount[p] < 0 || show.ProgramStepCount[p] > MaxStepsPerProgram)
            return QStringLiteral("程序%1的步数不在0~200之间，无法生成数据！").arg(p);
    return {};
}

struct ProgramTable {
    std::array<std::uint8_t, ProgramTableLength> bytes{};
    qsizetype stepTableLength = 0;
    QString error;
};

// Program records: first-step offset (16 bits), step count, run mode, trigger, five zeros.
ProgramTable Fun_BuildProgramTable(const ShowData &show)
{
    ProgramTable t;
    qsizetype offset = 0;
    for (int p = 1; p <= ProgramCount; ++p) {
        if (offset > DeviceImage::MaxProgramStepOffset) {
            t.error = QStringLiteral("程序%1之前的程序共有%2步，起始步位置超过65535的上限，请减少步数！")
                          .arg(p)
                          .arg(offset / StepRecordLength);
            return t;
        }
        std::uint8_t *r = t.bytes.data() + (p - 1) * ProgramRecordLength;
        r[0] = Fun_AddressByte(offset, 1);
        r[1] = Fun_AddressByte(offset, 2);
        r[2] = lowByte(show.ProgramStepCount[p]);
        r[3] = lowByte(show.ProgramRunMode[p]);
        r[4] = lowByte(show.ProgramTrigger[p]);
        offset += StepRecordLength * show.ProgramStepCount[p];
    }
    t.stepTableLength = offset;
    return t;
}

struct PatchedFixture {
    int fixture;
    int channels;
};

// One fixture record of step s (program p), whose channels fade toward step t. Returns its length.
int codeFixtureRecord(const ShowData &show, int p, PatchedFixture fx, int s, int t,
                      std::uint8_t (&out)[MaxRecordLength])
{
    const int f = fx.fixture;
    std::uint8_t flags = 0;
    std::uint8_t valueMask[2] = {0, 0};
    std::uint8_t fadeMask[2] = {0, 0};
    std::uint8_t values[MaskedChannels];
    std::uint8_t targets[MaskedChannels];
    int valueCount = 0;
    int fadeCount = 0;
    const int masked = std::min(fx.channels, MaskedChannels);
    for (int c = 1; c <= masked; ++c) {
        const int high = c > 8 ? 1 : 0;
        const std::uint8_t bit = std::uint8_t(0x80 >> ((c - 1) % 8));
        if (show.ChannelFade(p, f, s, c) == 1) {
            fadeMask[high] |= bit;
            flags |= high ? 0x40 : 0x80;
            targets[fadeCount++] = lowByte(show.ChannelValue(p, f, t, c));
        }
        const std::int16_t v = show.ChannelValue(p, f, s, c);
        if (v > 0) {
            valueMask[high] |= bit;
            flags |= high ? 0x10 : 0x20;
            values[valueCount++] = lowByte(v);
        }
    }
    int n = 0;
    out[n++] = flags;
    if (valueMask[0])
        out[n++] = valueMask[0];
    if (valueMask[1])
        out[n++] = valueMask[1];
    for (int i = 0; i < valueCount; ++i)
        out[n++] = values[i];
    if (fadeMask[0])
        out[n++] = fadeMask[0];
    if (fadeMask[1])
        out[n++] = fadeMask[1];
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
            const qsizetype dataOffset = w.pos() - dataStart;
            Fun_PutLongBE(w, stepTablePos, dataOffset);
            w.putAt(stepTablePos + 4, lowByte(show.StepDuration[p][s]));
            w.putAt(stepTablePos + 5, lowByte(show.StepRepeatToStep[p][s]));
            w.putAt(stepTablePos + 6, lowByte(show.StepRepeatCount[p][s]));
            w.putAt(stepTablePos + 7, lowByte(show.StepBassMode[p][s]));
            w.putAt(stepTablePos + 8, lowByte(show.StepBassOverlayIndex[p][s]));
            w.putAt(stepTablePos + 9, 0);
            stepTablePos += StepRecordLength;

            const int t = steps == 1 ? s : (s == steps ? 1 : s + 1);
            for (const PatchedFixture &fx : patched)
                w.append(record, codeFixtureRecord(show, p, fx, s, t, record));
            if (w.pos() - dataStart > DeviceImage::MaxStepDataLength)
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

using SectionOffsets = std::array<std::optional<std::int64_t>, SectionCount>;

// The part of `bytes` an image may be read from: up to its length field, never past its end.
std::int64_t readableLength(const QByteArray &bytes)
{
    const BoundedReader all(bytes, bytes.size());
    const std::optional<std::int32_t> length = all.longAt(4);
    if (!length)
        return bytes.size();
    return std::min<std::int64_t>(std::uint32_t(*length), bytes.size());
}

SectionOffsets readSectionOffsets(const BoundedReader &r)
{
    SectionOffsets o;
    for (int i = 0; i < SectionCount; ++i)
        if (const auto v = r.longAt(8 + 4 * i))
            o[i] = *v;
    return o;
}

// Whether the tag of the given section stands right in front of its data.
bool hasTag(const BoundedReader &r, const SectionOffsets &o, Section s)
{
    if (!o[s])
        return false;
    const char *tag = SectionTags[s];
    return r.textAt(*o[s] - 4 - std::int64_t(std::strlen(tag)), tag);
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
    for (int i = 0; i < units; ++i)
        s[i] = QChar(char16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]));
    return s;
}

void Fun_UnpackSettings(const BoundedReader &r, std::int64_t at, ShowData &show,
                        DeviceImage::ReservedSettings &reserved)
{
    auto byte = [&](int k) { return r.byteAt(at + k - 1); };
    auto clamped = [&](int k, int max, Long &cell) {
        if (const auto b = byte(k))
            cell = *b > max ? 0 : *b;
    };
    clamped(1, MicShakeDetectTimeMax, show.MicShakeDetectTime);
    clamped(2, 1, show.MicShakeMode);
    clamped(3, 14, show.PowerOnScene);
    for (int i = 1; i <= FanCount; ++i) {
        const int k = 4 + 5 * (i - 1);
        readWordInto(r, at + k - 1, show.FanAddress[i]);
        readByteInto(r, at + k + 1, show.FanPowerOnLevel[i]);
        readByteInto(r, at + k + 2, show.FanOpenLevel[i]);
        readByteInto(r, at + k + 3, show.FanCloseLevel[i]);
    }
    readWordInto(r, at + 13, show.AirConAddress);
    readByteInto(r, at + 15, show.AirConChannelCount);
    readByteInto(r, at + 16, show.AirConPowerOnState);
    for (int c = 1; c <= AirConChannelMax; ++c) {
        readByteInto(r, at + 16 + c, show.AirConOffLevels[c]);
        readByteInto(r, at + 21 + c, show.AirConLowLevels[c]);
        readByteInto(r, at + 26 + c, show.AirConMidLevels[c]);
        readByteInto(r, at + 31 + c, show.AirConHighLevels[c]);
    }
    for (int k = 0; k < DeviceImage::ReservedSettingsCount; ++k)
        readByteInto(r, at + DeviceImage::ReservedSettingsFirst - 1 + k, reserved[k]);
}

void readSceneTable(const BoundedReader &r, std::int64_t at, ShowData &show)
{
    for (int n = 1; n <= SceneCount; ++n) {
        std::int64_t pos = at + (n - 1) * SceneBlockLength;
        auto sceneSlots = [&](auto &table, int count) {
            for (int k = 1; k <= count; ++k)
                readByteInto(r, pos++, table[n][k]);
        };
        sceneSlots(show.SceneNoBassSwitch, SwitchSlots);
        sceneSlots(show.SceneNoBassOverlay, OverlaySlots);
        sceneSlots(show.SceneSlowSwitch, SwitchSlots);
        sceneSlots(show.SceneSlowOverlay, OverlaySlots);
        sceneSlots(show.SceneFastSwitch, SwitchSlots);
        sceneSlots(show.SceneFastOverlay, OverlaySlots);
        sceneSlots(show.SceneClimaxSwitch, SwitchSlots);
        sceneSlots(show.SceneClimaxOverlay, OverlaySlots);
    }
}

// Each program's first-step offset within the step table, as far as the table can be read.
Table<std::int64_t, ProgramCount> Fun_ParseProgramTable(const BoundedReader &r, std::int64_t at,
                                                        ShowData &show)
{
    Table<std::int64_t, ProgramCount> firstStep{};
    for (int p = 1; p <= ProgramCount; ++p) {
        const std::int64_t rec = at + (p - 1) * ProgramRecordLength;
        readWordInto(r, rec, firstStep[p]);
        readByteInto(r, rec + 2, show.ProgramStepCount[p]);
        readByteInto(r, rec + 3, show.ProgramRunMode[p]);
        readByteInto(r, rec + 4, show.ProgramTrigger[p]);
    }
    return firstStep;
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
        const std::uint8_t valueLow = (flags & 0x20) ? cur.next().value_or(0) : 0;
        const std::uint8_t valueHigh = (flags & 0x10) ? cur.next().value_or(0) : 0;
        const unsigned valueBits = unsigned(valueLow) << 8 | valueHigh;
        for (int c = 1; c <= MaskedChannels; ++c)
            if (valueBits & (0x8000u >> (c - 1)))
                if (const auto v = cur.next())
                    show.ChannelValue(p, f, s, c) = *v;
        const std::uint8_t fadeLow = (flags & 0x80) ? cur.next().value_or(0) : 0;
        const std::uint8_t fadeHigh = (flags & 0x40) ? cur.next().value_or(0) : 0;
        const unsigned fadeBits = unsigned(fadeLow) << 8 | fadeHigh;
        for (int c = 1; c <= MaskedChannels; ++c)
            if (fadeBits & (0x8000u >> (c - 1))) {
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
            const std::optional<std::int32_t> dataOffset = r.longAt(rec);
            readByteInto(r, rec + 4, show.StepDuration[p][s]);
            readByteInto(r, rec + 5, show.StepRepeatToStep[p][s]);
            readByteInto(r, rec + 6, show.StepRepeatCount[p][s]);
            readByteInto(r, rec + 7, show.StepBassMode[p][s]);
            readByteInto(r, rec + 8, show.StepBassOverlayIndex[p][s]);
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
        if (const std::uint8_t *p = text.take(2 * units))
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
    for (int n = 1; n <= SceneCount; ++n) {
        readByteInto(r, pos++, show.SceneMicShakeProgram[n]);
        readByteInto(r, pos++, show.SceneMicShakeOverlay[n]);
        readByteInto(r, pos++, show.SceneMicShakeStay[n]);
    }
}

bool sectionInside(const std::optional<std::int64_t> &offset, qsizetype length, std::int64_t limit)
{
    return offset && *offset >= 0 && *offset <= limit - length;
}

} // namespace

// ---------------------------------------------------------------------------------------------

ImageBuildResult DeviceImage::Fun_BuildImage(const ShowData &show) const
{
    ImageBuildResult result;
    result.error = checkShowRanges(show);
    if (!result.ok())
        return result;
    const ProgramTable programs = Fun_BuildProgramTable(show);
    if (!programs.error.isEmpty()) {
        result.error = programs.error;
        return result;
    }

    std::vector<PatchedFixture> patched;
    qsizetype fixtureRemarkLength = FixtureCount;
    qsizetype channelRemarkLength = 0;
    qsizetype recordBoundPerStep = 0;
    for (int f = 1; f <= FixtureCount; ++f) {
        fixtureRemarkLength += 2 * storedUnits(show.FixtureRemark[f]);
        if (!show.isPatched(f))
            continue;
        patched.push_back({f, show.FixtureChannelCount[f]});
        recordBoundPerStep += recordBound(show.FixtureChannelCount[f]);
        for (int c = 1; c <= show.FixtureChannelCount[f]; ++c)
            channelRemarkLength += 1 + 2 * storedUnits(show.ChannelRemark[f][c]);
    }
    qsizetype frames = 0;
    for (int s = 0; s < SectionCount; ++s)
        frames += frameLength(Section(s));
    const qsizetype totalSteps = programs.stepTableLength / StepRecordLength;
    const qsizetype fixedLength = HeaderLength + frames + SettingsLength + FixtureTableLength +
                                  SceneTableLength + ProgramTableLength + programs.stepTableLength +
                                  fixtureRemarkLength + channelRemarkLength + FixtureAddressLength +
                                  FullOverlayLength;
    const qsizetype stepDataBound = totalSteps * recordBoundPerStep;

    // Sized once: the image cannot be longer than this, and a longer one is refused anyway.
    QByteArray image(std::min(fixedLength + stepDataBound, MaxImageLength), Qt::Uninitialized);
    ImageWriter w(image);
    std::array<qsizetype, SectionCount> offsets{};

    w.fill(0, HeaderLength - 4);
    w.fill(0x88, 4);

    Fun_WriteSectionTag(w, SettingsSection);
    offsets[SettingsSection] = w.pos();
    const auto settings = Fun_PackSettings(show, reserved_);
    w.append(settings.data() + 1, SettingsLength);

    Fun_WriteSectionTag(w, FixtureSection);
    offsets[FixtureSection] = w.pos();
    for (int f = 1; f <= FixtureCount; ++f) {
        const bool wide = show.FixtureStartAddress[f] > 255;
        w.put(wide ? 0 : lowByte(show.FixtureStartAddress[f]));
        w.put(wide ? 0 : lowByte(show.FixtureChannelCount[f]));
    }

    Fun_WriteSectionTag(w, SceneSection);
    offsets[SceneSection] = w.pos();
    for (int n = 1; n <= SceneCount; ++n) {
        auto sceneSlots = [&](const auto &table, int count) {
            for (int k = 1; k <= count; ++k)
                w.put(lowByte(table[n][k]));
        };
        sceneSlots(show.SceneNoBassSwitch, SwitchSlots);
        sceneSlots(show.SceneNoBassOverlay, OverlaySlots);
        sceneSlots(show.SceneSlowSwitch, SwitchSlots);
        sceneSlots(show.SceneSlowOverlay, OverlaySlots);
        sceneSlots(show.SceneFastSwitch, SwitchSlots);
        sceneSlots(show.SceneFastOverlay, OverlaySlots);
        sceneSlots(show.SceneClimaxSwitch, SwitchSlots);
        sceneSlots(show.SceneClimaxOverlay, OverlaySlots);
    }

    Fun_WriteSectionTag(w, ProgramSection);
    offsets[ProgramSection] = w.pos();
    w.append(programs.bytes.data(), ProgramTableLength);

    Fun_WriteSectionTag(w, StepSection);
    offsets[StepSection] = w.pos();
    w.fill(0, programs.stepTableLength); // filled in while the step data is coded

    Fun_WriteSectionTag(w, StepDataSection);
    offsets[StepDataSection] = w.pos();
    if (!Fun_BuildStepData(show, patched, w, offsets[StepSection])) {
        result.error = QStringLiteral("步数据超过6097000字节的上限，请减少步数或灯具！");
        return result;
    }

    const qsizetype tailLength = frameLength(FixtureRemarkSection) + fixtureRemarkLength +
                                 frameLength(ChannelRemarkSection) + channelRemarkLength +
                                 frameLength(FixtureAddressSection) + FixtureAddressLength +
                                 frameLength(FullOverlaySection) + FullOverlayLength;
    const qsizetype length = w.pos() + tailLength;
    if (length > MaxImageLength) {
        result.error =
            QStringLiteral("演出数据共%1字节，超过2097001字节的上限，请减少步数或灯具！").arg(length);
        return result;
    }

    Fun_WriteSectionTag(w, FixtureRemarkSection);
    offsets[FixtureRemarkSection] = w.pos();
    for (int f = 1; f <= FixtureCount; ++f)
        w.put(std::uint8_t(storedUnits(show.FixtureRemark[f])));
    for (int f = 1; f <= FixtureCount; ++f)
        writeLabelUnits(w, show.FixtureRemark[f]);

    Fun_WriteSectionTag(w, ChannelRemarkSection);
    offsets[ChannelRemarkSection] = w.pos();
    for (const PatchedFixture &fx : patched)
        for (int c = 1; c <= fx.channels; ++c) {
            const QString &label = show.ChannelRemark[fx.fixture][c];
            w.put(std::uint8_t(2 * storedUnits(label)));
            writeLabelUnits(w, label);
        }

    Fun_WriteSectionTag(w, FixtureAddressSection);
    offsets[FixtureAddressSection] = w.pos();
    for (int f = 1; f <= FixtureCount; ++f) {
        w.put(Fun_AddressByte(show.FixtureStartAddress[f], 1));
        w.put(Fun_AddressByte(show.FixtureStartAddress[f], 2));
        w.put(lowByte(show.FixtureChannelCount[f]));
    }

    Fun_WriteSectionTag(w, FullOverlaySection);
    offsets[FullOverlaySection] = w.pos();
    for (int n = 1; n <= SceneCount; ++n)
        for (int i = 1; i <= FullOverlayImagePicks; ++i)
            w.put(lowByte(show.SceneFullOverlay[n][i]));
    for (int n = 1; n <= SceneCount; ++n) {
        w.put(lowByte(show.SceneMicShakeProgram[n]));
        w.put(lowByte(show.SceneMicShakeOverlay[n]));
        w.put(lowByte(show.SceneMicShakeStay[n]));
    }

    Q_ASSERT(w.pos() == length && length <= image.size());
    Fun_PutLongBE(w, 0, Magic);
    Fun_PutLongBE(w, 4, length);
    for (int s = 0; s < SectionCount; ++s)
        Fun_PutLongBE(w, 8 + 4 * s, offsets[s]);
    image.resize(length);
    result.image = std::move(image);
    return result;
}

QString DeviceImage::Fun_CheckImage(const QByteArray &bytes)
{
    if (bytes.size() < HeaderLength)
        return QStringLiteral("文件太短，不是有效的演出文件！");
    const BoundedReader all(bytes, bytes.size());
    if (std::uint32_t(*all.longAt(0)) != Magic)
        return QStringLiteral("文件不是有效的演出文件！");
    const std::uint32_t length = std::uint32_t(*all.longAt(4));
    if (length > std::uint32_t(MaxImageLength))
        return QStringLiteral("演出文件超过2097001字节的上限！");
    if (length > std::uint32_t(bytes.size()))
        return QStringLiteral("演出文件不完整，已损坏！");

    const BoundedReader r(bytes, length);
    const SectionOffsets o = readSectionOffsets(r);
    if (!sectionInside(o[SettingsSection], SettingsLength, r.limit()))
        return QStringLiteral("演出文件的全局设置已损坏！");
    if (!sectionInside(o[FixtureSection], FixtureTableLength, r.limit()))
        return QStringLiteral("演出文件的灯具表已损坏！");

    // Counts above the tables' bounds: the reader and every editor index tables by them.
    const QString tooManyChannels = QStringLiteral("演出文件中灯具%1的通道数超过20，文件已损坏！");
    for (int f = 1; f <= FixtureCount; ++f)
        if (*r.byteAt(*o[FixtureSection] + 2 * f - 1) > ChannelsPerFixture)
            return tooManyChannels.arg(f);
    if (hasTag(r, o, FixtureAddressSection))
        for (int f = 1; f <= FixtureCount; ++f)
            if (r.byteAt(*o[FixtureAddressSection] + 3 * f - 1).value_or(0) > ChannelsPerFixture)
                return tooManyChannels.arg(f);
    if (o[ProgramSection])
        for (int p = 1; p <= ProgramCount; ++p)
            if (r.byteAt(*o[ProgramSection] + (p - 1) * ProgramRecordLength + 2).value_or(0) >
                MaxStepsPerProgram)
                return QStringLiteral("演出文件中程序%1的步数超过200，文件已损坏！").arg(p);
    return {};
}

void DeviceImage::Fun_ParseImage(const QByteArray &bytes, ShowData &show)
{
    const BoundedReader r(bytes, readableLength(bytes));
    const SectionOffsets o = readSectionOffsets(r);

    if (o[SettingsSection])
        Fun_UnpackSettings(r, *o[SettingsSection], show, reserved_);
    if (o[FixtureSection])
        for (int f = 1; f <= FixtureCount; ++f) {
            readByteInto(r, *o[FixtureSection] + 2 * (f - 1), show.FixtureStartAddress[f]);
            readByteInto(r, *o[FixtureSection] + 2 * (f - 1) + 1, show.FixtureChannelCount[f]);
        }
    // The full 16-bit addresses, when the section is there; otherwise the 8-bit ones stay.
    if (hasTag(r, o, FixtureAddressSection))
        for (int f = 1; f <= FixtureCount; ++f) {
            readWordInto(r, *o[FixtureAddressSection] + 3 * (f - 1), show.FixtureStartAddress[f]);
            readByteInto(r, *o[FixtureAddressSection] + 3 * (f - 1) + 2, show.FixtureChannelCount[f]);
        }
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
