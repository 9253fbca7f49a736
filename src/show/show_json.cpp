// ShowJson export (a hand-made writer with a fixed layout, so equal shows give equal bytes) and
// the import entry points.
#include "show/show_json.h"

#include "show/show_json_reader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <charconv>

namespace tz58
{

namespace
{

// Appends JSON to one growing buffer; numbers and strings are formatted in place.
class JsonOut
{
public:
    explicit JsonOut(qsizetype expectedSize) { buf_.reserve(expectedSize); }

    JsonOut &raw(const char *text)
    {
        buf_.append(text);
        return *this;
    }
    JsonOut &number(long long value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        buf_.append(digits, end - digits);
        return *this;
    }
    // "name": value
    JsonOut &field(const char *name, long long value)
    {
        key(name);
        return number(value);
    }
    JsonOut &key(const char *name)
    {
        buf_.append('"').append(name).append("\": ");
        return *this;
    }
    // [a, b, c] of cells first..last of a row.
    template <typename Row> JsonOut &numbers(const Row &row, int first, int last)
    {
        buf_.append('[');
        for (int i = first; i <= last; ++i) {
            if (i > first)
                buf_.append(", ");
            number(row[i]);
        }
        buf_.append(']');
        return *this;
    }
    JsonOut &string(const QString &text);

    QByteArray take() { return std::move(buf_); }

private:
    void escapeUnit(char16_t unit)
    {
        static const char hex[] = "0123456789abcdef";
        const char esc[6] = {
            '\\', 'u', hex[(unit >> 12) & 15], hex[(unit >> 8) & 15], hex[(unit >> 4) & 15], hex[unit & 15]};
        buf_.append(esc, 6);
    }
    void utf8(char32_t cp)
    {
        char b[4];
        int len = 0;
        if (cp < 0x800) {
            b[len++] = char(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            b[len++] = char(0xE0 | (cp >> 12));
            b[len++] = char(0x80 | ((cp >> 6) & 0x3F));
        } else {
            b[len++] = char(0xF0 | (cp >> 18));
            b[len++] = char(0x80 | ((cp >> 12) & 0x3F));
            b[len++] = char(0x80 | ((cp >> 6) & 0x3F));
        }
        b[len++] = char(0x80 | (cp & 0x3F));
        buf_.append(b, len);
    }
    QByteArray buf_;
};

// Valid characters go out as UTF-8. A lone surrogate (labels are UTF-16 code units read from an
// image, so any unit may occur) has no UTF-8 form and goes out as a \u escape, which the JSON
// parser reads back as that same unit.
JsonOut &JsonOut::string(const QString &text)
{
    buf_.append('"');
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == '"' || u == '\\') {
            buf_.append('\\').append(char(u));
        } else if (u < 0x20) {
            switch (u) {
            case '\n':
                buf_.append("\\n");
                break;
            case '\r':
                buf_.append("\\r");
                break;
            case '\t':
                buf_.append("\\t");
                break;
            default:
                escapeUnit(u);
            }
        } else if (u < 0x80) {
            buf_.append(char(u));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n &&
                   QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            utf8(QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            escapeUnit(u);
        } else {
            utf8(u);
        }
    }
    buf_.append('"');
    return *this;
}

// Loop bounds never reach past the tables' storage, whatever a count cell holds.
int clampCount(int count, int bound)
{
    return std::clamp(count, 0, bound);
}

void writeSettings(JsonOut &out, const ShowData &s, const DeviceImage::ReservedSettings &reserved)
{
    out.raw("  \"settings\": {\n    ");
    out.field("micShakeDetectTime", s.MicShakeDetectTime).raw(",\n    ");
    out.field("micShakeMode", s.MicShakeMode).raw(",\n    ");
    out.field("powerOnScene", s.PowerOnScene).raw(",\n    ");
    out.key("fans").raw("[\n");
    for (int i = 1; i <= FanCount; ++i) {
        out.raw("      {").field("address", s.FanAddress[i]).raw(", ");
        out.field("powerOnLevel", s.FanPowerOnLevel[i]).raw(", ");
        out.field("openLevel", s.FanOpenLevel[i]).raw(", ");
        out.field("closeLevel", s.FanCloseLevel[i]).raw(i < FanCount ? "},\n" : "}\n");
    }
    out.raw("    ],\n    ");
    out.key("airCon").raw("{\n      ");
    out.field("address", s.AirConAddress).raw(", ");
    out.field("channelCount", s.AirConChannelCount).raw(", ");
    out.field("powerOnState", s.AirConPowerOnState).raw(",\n      ");
    out.key("offLevels").numbers(s.AirConOffLevels, 1, AirConChannelMax).raw(",\n      ");
    out.key("lowLevels").numbers(s.AirConLowLevels, 1, AirConChannelMax).raw(",\n      ");
    out.key("midLevels").numbers(s.AirConMidLevels, 1, AirConChannelMax).raw(",\n      ");
    out.key("highLevels").numbers(s.AirConHighLevels, 1, AirConChannelMax).raw("\n    },\n    ");
    out.key("reserved").numbers(reserved, 0, DeviceImage::ReservedSettingsCount - 1).raw("\n  },\n");
}

void writeFixtures(JsonOut &out, const ShowData &s)
{
    out.raw("  \"fixtures\": [\n");
    for (int f = 1; f <= FixtureCount; ++f) {
        out.raw("    {").field("fixture", f).raw(", ");
        out.field("startAddress", s.FixtureStartAddress[f]).raw(", ");
        out.field("channelCount", s.FixtureChannelCount[f]).raw(", ");
        out.key("remark").string(s.FixtureRemark[f]).raw(", ");
        out.key("channelRemarks").raw("[");
        if (s.isPatched(f)) {
            const int channels = clampCount(s.FixtureChannelCount[f], ChannelsPerFixture);
            for (int c = 1; c <= channels; ++c) {
                if (c > 1)
                    out.raw(", ");
                out.string(s.ChannelRemark[f][c]);
            }
        }
        out.raw(f < FixtureCount ? "]},\n" : "]}\n");
    }
    out.raw("  ],\n");
}

// "levels" or "fades" of one step: one line per patched fixture.
void writeCells(JsonOut &out, const char *name, const LevelTable &table, const ShowData &s, int p, int step)
{
    out.key(name).raw("{");
    bool first = true;
    for (int f = 1; f <= FixtureCount; ++f) {
        if (!s.isPatched(f))
            continue;
        out.raw(first ? "\n            \"" : ",\n            \"").number(f).raw("\": [");
        first = false;
        const int channels = clampCount(s.FixtureChannelCount[f], ChannelsPerFixture);
        for (int c = 1; c <= channels; ++c) {
            if (c > 1)
                out.raw(", ");
            out.number(table(p, f, step, c));
        }
        out.raw("]");
    }
    out.raw(first ? "}" : "\n          }");
}

void writePrograms(JsonOut &out, const ShowData &s)
{
    out.raw("  \"programs\": [\n");
    for (int p = 1; p <= ProgramCount; ++p) {
        const int steps = clampCount(s.ProgramStepCount[p], StepStorageBound);
        out.raw(steps > 0 ? "    {\n      " : "    {").field("program", p).raw(", ");
        out.field("runMode", s.ProgramRunMode[p]).raw(", ");
        out.field("trigger", s.ProgramTrigger[p]);
        if (steps == 0) {
            out.raw(", \"steps\": []");
        } else {
            out.raw(",\n      \"steps\": [\n");
            for (int st = 1; st <= steps; ++st) {
                out.raw("        {\n          ").field("duration", s.StepDuration[p][st]).raw(", ");
                out.field("repeatToStep", s.StepRepeatToStep[p][st]).raw(", ");
                out.field("repeatCount", s.StepRepeatCount[p][st]).raw(", ");
                out.field("bassMode", s.StepBassMode[p][st]).raw(", ");
                out.field("bassOverlayIndex", s.StepBassOverlayIndex[p][st]).raw(",\n          ");
                writeCells(out, "levels", s.ChannelValue, s, p, st);
                out.raw(",\n          ");
                writeCells(out, "fades", s.ChannelFade, s, p, st);
                out.raw(st < steps ? "\n        },\n" : "\n        }\n");
            }
            out.raw("      ]\n    ");
        }
        out.raw(p < ProgramCount ? "},\n" : "}\n");
    }
    out.raw("  ],\n");
}

void writeScenes(JsonOut &out, const ShowData &s)
{
    out.raw("  \"scenes\": [\n");
    for (int n = 1; n <= SceneCount; ++n) {
        out.raw("    {\n      ").field("scene", n).raw(",\n      ");
        out.key("noBassSwitch").numbers(s.SceneNoBassSwitch[n], 1, SwitchSlots).raw(",\n      ");
        out.key("noBassOverlay").numbers(s.SceneNoBassOverlay[n], 1, OverlaySlots).raw(",\n      ");
        out.key("slowSwitch").numbers(s.SceneSlowSwitch[n], 1, SwitchSlots).raw(",\n      ");
        out.key("slowOverlay").numbers(s.SceneSlowOverlay[n], 1, OverlaySlots).raw(",\n      ");
        out.key("fastSwitch").numbers(s.SceneFastSwitch[n], 1, SwitchSlots).raw(",\n      ");
        out.key("fastOverlay").numbers(s.SceneFastOverlay[n], 1, OverlaySlots).raw(",\n      ");
        out.key("climaxSwitch").numbers(s.SceneClimaxSwitch[n], 1, SwitchSlots).raw(",\n      ");
        out.key("climaxOverlay").numbers(s.SceneClimaxOverlay[n], 1, OverlaySlots).raw(",\n      ");
        out.key("fullOverlay").numbers(s.SceneFullOverlay[n], 1, FullOverlayImagePicks).raw(",\n      ");
        out.field("micShakeProgram", s.SceneMicShakeProgram[n]).raw(", ");
        out.field("micShakeOverlay", s.SceneMicShakeOverlay[n]).raw(", ");
        out.field("micShakeStay", s.SceneMicShakeStay[n]);
        out.raw(n < SceneCount ? "\n    },\n" : "\n    }\n");
    }
    out.raw("  ]\n");
}

// A first guess at the output size, so the buffer rarely has to grow.
qsizetype expectedSize(const ShowData &s)
{
    qsizetype channels = 0;
    for (int f = 1; f <= FixtureCount; ++f)
        if (s.isPatched(f))
            channels += clampCount(s.FixtureChannelCount[f], ChannelsPerFixture) + 2;
    qsizetype steps = 0;
    for (int p = 1; p <= ProgramCount; ++p)
        steps += clampCount(s.ProgramStepCount[p], StepStorageBound);
    return 64 * 1024 + steps * (200 + channels * 10);
}

} // namespace

QByteArray ShowJson::exportShow(const ShowData &show, const DeviceImage::ReservedSettings &reserved)
{
    JsonOut out(expectedSize(show));
    out.raw("{\n  \"format\": \"tz58-show\",\n  ").field("version", FormatVersion).raw(",\n");
    writeSettings(out, show, reserved);
    writeFixtures(out, show);
    writePrograms(out, show);
    writeScenes(out, show);
    out.raw("}\n");
    return out.take();
}

ShowJsonImport ShowJson::importShow(const QByteArray &json)
{
    ShowJsonImport result;
    if (json.size() > MaxInputSize) {
        result.error = QStringLiteral("input is larger than %1 MiB").arg(MaxInputSize / (1024 * 1024));
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("not valid JSON at byte %1: %2")
                           .arg(parseError.offset)
                           .arg(parseError.errorString());
        return result;
    }
    // Check the whole document first: a show's tables are large to set up, and most bad input
    // never needs them.
    DeviceImage::ReservedSettings scratch{};
    result.error = ShowJsonReader(nullptr, scratch).read(doc);
    if (!result.ok())
        return result;
    auto show = std::make_unique<ShowData>();
    result.error = ShowJsonReader(show.get(), result.reserved).read(doc);
    if (result.ok())
        result.show = std::move(show);
    return result;
}

ImageBuildResult ShowJson::buildImage(const QByteArray &json)
{
    ShowJsonImport imported = importShow(json);
    if (!imported.ok())
        return {QByteArray(), imported.error};
    DeviceImage image;
    image.setReservedSettings(imported.reserved);
    return image.Fun_BuildImage(*imported.show);
}

} // namespace tz58
