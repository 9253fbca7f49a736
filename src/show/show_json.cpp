// ShowJson export (a writer that walks the document description in a fixed layout, so equal
// shows give equal bytes) and the import entry points.
#include "show/show_json.h"

#include "show/show_json_reader.h"
#include "show/show_json_schema.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <array>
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
    JsonOut &raw(const char *text, qsizetype length)
    {
        buf_.append(text, length);
        return *this;
    }
    JsonOut &number(long long value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        buf_.append(digits, end - digits);
        return *this;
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
    JsonOut &indent(int spaces)
    {
        static constexpr char blanks[] = "                                ";
        buf_.append(blanks, std::min<int>(spaces, sizeof blanks - 1));
        return *this;
    }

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

using showjson::Line;

// Writes a show by walking the document description. Every object keeps the lines of its
// members at one indent; an object with a member on a line of its own closes on a line of its
// own, and arrays of objects put each object on a line of its own.
class JsonWriter
{
public:
    JsonWriter(JsonOut &out, const ShowData &show, const DeviceImage::ReservedSettings &reserved)
        : out_(out), s_(show), reserved_(reserved)
    {
    }

    // The object described by `members`, whose own line starts at `indent`.
    template <typename Members, typename... Numbers>
    void writeObject(int indent, Members members, Numbers... n)
    {
        const Frame outer = frame_;
        frame_ = {indent + 2, true, false};
        out_.raw("{");
        members(*this, n...);
        const bool broken = frame_.broken;
        frame_ = outer;
        if (broken)
            lineAt(indent);
        out_.raw("}");
    }

    bool hasSteps(int p) const { return clampCount(s_.ProgramStepCount[p], StepStorageBound) > 0; }

    template <typename Table, typename... Index>
    void integer(Line line, const char *key, int, Table ShowData::*table, Index... index)
    {
        member(line, key);
        out_.number(cellOf(s_.*table, index...));
    }
    template <typename Table, typename... Index>
    void row(Line line, const char *key, int first, int count, Table ShowData::*table, Index... index)
    {
        member(line, key);
        out_.numbers(cellOf(s_.*table, index...), first, first + count - 1);
    }
    // Remarks as an image keeps them, so that every export imports again.
    void text(Line line, const char *key, Table<QString, FixtureCount> ShowData::*table, int index)
    {
        member(line, key);
        out_.string((s_.*table)[index].left(DeviceImage::RemarkLength));
    }
    void number(Line line, const char *key, int, int n)
    {
        member(line, key);
        out_.number(n);
    }
    void patch(Line line, const char *key, int max, Table<Integer, FixtureCount> ShowData::*table, int f)
    {
        integer(line, key, max, table, f);
    }
    void channelRemarks(Line line, const char *key, int f)
    {
        member(line, key);
        out_.raw("[");
        if (s_.isPatched(f)) {
            const int channels = clampCount(s_.FixtureChannelCount[f], ChannelsPerFixture);
            for (int c = 1; c <= channels; ++c) {
                if (c > 1)
                    out_.raw(", ");
                out_.string(s_.ChannelRemark[f][c].left(DeviceImage::RemarkLength));
            }
        }
        out_.raw("]");
    }
    // One line per patched fixture: "12": [cells of its channels].
    void cells(Line line, const char *key, LevelTable ShowData::*table, int p, int st)
    {
        member(line, key);
        const LevelTable &cells = s_.*table;
        // ",\n", the indent and the key's opening quote, put together once for all the lines.
        std::array<char, 40> lead{',', '\n'};
        const int leadLength = 3 + std::min(frame_.indent + 2, int(lead.size()) - 4);
        std::fill(lead.begin() + 2, lead.begin() + leadLength - 1, ' ');
        lead[std::size_t(leadLength - 1)] = '"';
        out_.raw("{");
        bool first = true;
        for (int f = 1; f <= FixtureCount; ++f) {
            if (!s_.isPatched(f))
                continue;
            // The first line has no comma in front.
            out_.raw(lead.data() + (first ? 1 : 0), leadLength - (first ? 1 : 0));
            first = false;
            out_.number(f).raw("\": [");
            const int channels = clampCount(s_.FixtureChannelCount[f], ChannelsPerFixture);
            for (int c = 1; c <= channels; ++c) {
                if (c > 1)
                    out_.raw(", ");
                out_.number(cells(p, f, st, c));
            }
            out_.raw("]");
        }
        if (!first)
            lineAt(frame_.indent);
        out_.raw("}");
    }
    void steps(Line line, const char *key, int p)
    {
        member(line, key);
        const int count = clampCount(s_.ProgramStepCount[p], StepStorageBound);
        objectArray(count, [&](int indent, int st) { writeObject(indent, showjson::StepMembers{}, p, st); });
    }
    void reserved(Line line, const char *key)
    {
        member(line, key);
        out_.numbers(reserved_, 0, DeviceImage::ReservedSettingsCount - 1);
    }
    template <typename Members> void object(Line line, const char *key, Members members)
    {
        member(line, key);
        writeObject(frame_.indent, members);
    }
    template <typename Members> void list(Line line, const char *key, int count, Members members)
    {
        member(line, key);
        objectArray(count, [&](int indent, int i) { writeObject(indent, members, i); });
    }
    template <typename Members> void entries(Line line, const char *key, int count, Members members)
    {
        list(line, key, count, members);
    }
    void format(Line line, const char *key)
    {
        member(line, key);
        out_.raw("\"").raw(showjson::FormatName).raw("\"");
    }
    void version(Line line, const char *key)
    {
        member(line, key);
        out_.number(ShowJson::FormatVersion);
    }

private:
    struct Frame {
        int indent = 0; // of the member lines
        bool first = true;
        bool broken = false; // a member stands on a line of its own
    };

    // table[i][j]... for any number of indices (none for a single cell).
    template <typename T> static const T &cellOf(const T &cell) { return cell; }
    template <typename T, typename... Rest> static const auto &cellOf(const T &table, int i, Rest... rest)
    {
        return cellOf(table[i], rest...);
    }

    void lineAt(int indent) { out_.raw("\n").indent(indent); }

    // The separator in front of a member, then its key.
    void member(Line line, const char *key)
    {
        if (line == Line::New) {
            if (!frame_.first)
                out_.raw(",");
            lineAt(frame_.indent);
            frame_.broken = true;
        } else if (!frame_.first) {
            out_.raw(", ");
        }
        frame_.first = false;
        out_.key(key);
    }

    // [ then `count` objects, each on a line of its own, then ] on a line of its own; [] when
    // there is none.
    template <typename Write> void objectArray(int count, Write write)
    {
        out_.raw("[");
        for (int i = 1; i <= count; ++i) {
            out_.raw(i > 1 ? ",\n" : "\n").indent(frame_.indent + 2);
            write(frame_.indent + 2, i);
        }
        if (count > 0)
            lineAt(frame_.indent);
        out_.raw("]");
    }

    JsonOut &out_;
    const ShowData &s_;
    const DeviceImage::ReservedSettings &reserved_;
    Frame frame_;
};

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
    return qsizetype(64) * 1024 + steps * (200 + channels * 10);
}

} // namespace

QByteArray ShowJson::exportShow(const ShowData &show)
{
    JsonOut out(expectedSize(show));
    JsonWriter(out, show, show.reservedSettings).writeObject(0, showjson::RootMembers{});
    out.raw("\n");
    return out.take();
}

ShowJsonImport ShowJson::importShow(const QByteArray &json)
{
    ShowJsonImport result;
    if (json.size() > MaxInputSize) {
        result.error = QStringLiteral("input is larger than %1 MiB").arg(MaxInputSize / 1024 / 1024);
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
    result.error = ShowJsonReader(show.get(), show->reservedSettings).read(doc);
    if (result.ok())
        result.show = std::move(show);
    return result;
}

ShowJsonBuild ShowJson::buildImage(const QByteArray &json)
{
    ShowJsonImport imported = importShow(json);
    if (!imported.ok())
        return {QByteArray(), imported.error, {}};
    ImageBuildResult built = DeviceImage().Fun_BuildImage(*imported.show);
    return {std::move(built.image), QString(), built.problem};
}

} // namespace tz58
