// ShowJsonReader: the checked mapping from a "tz58-show" document to the show tables. Members
// are read in the order the document description lists them (the order of the export), so the
// fault reported first does not depend on how the document orders its members.
#include "show/show_json_reader.h"

#include "show/show_json.h"
#include "show/show_json_schema.h"

#include <QLocale>
#include <cmath>

namespace tz58
{

namespace
{

// Longest member name, in UTF-16 code units, that an error message shows in full; quoted() cuts
// longer names, and JsonPath::text() puts them in bracket form so the cut shows.
constexpr qsizetype MaxNameShown = 32;

// True only for a plain ASCII identifier: a letter or underscore, then letters, digits or
// underscores. For example "levels" and "_x2" pass, while "2x", "a-b" and "" fail.
bool isIdentifier(const QString &name)
{
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
    // The loop checks the first character again, so a non-ASCII letter that passed the first test
    // is still refused by the 0x80 bound, as is any non-ASCII digit.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() >= 0x80)
            return false;
    return true;
}

// A member name as a quoted JSON string, cut short when it is long.
QString quoted(const QString &name)
{
    QString out = QStringLiteral("\"");
    const qsizetype n = std::min(name.size(), MaxNameShown);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name.at(i);
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c.unicode() < 0x20 || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (name.size() > MaxNameShown)
        out += QStringLiteral("...");
    return out + u'"';
}

// The noun phrase for the "got %1" part of type errors; an undefined value falls to the default
// and reads "nothing".
QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("nothing");
    }
}

// Whole numbers below 1e15 in magnitude are printed through qint64 with no exponent or fraction,
// e.g. 300.0 gives "300"; the bound keeps the cast in range. Other values take the shortest
// round-trip form, e.g. 2.5 or 1e+20.
QString numberText(double d)
{
    if (std::trunc(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// A fixture number as used for the members of "levels" and "fades": plain decimal, 1..56.
int fixtureKey(const QString &key)
{
    // Only one or two characters with no leading zero are accepted, so "07", "0" and "123" give 0.
    // Zero is also the failure result because fixture numbers start at 1.
    if (key.isEmpty() || key.size() > 2 || key.at(0) == u'0')
        return 0;
    int n = 0;
    for (QChar c : key) {
        // Signs, spaces and points fail here, so "+1" and "1.0" are not fixture numbers. "12"
        // gives 12, and a number above FixtureCount gives 0.
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n <= FixtureCount ? n : 0;
}

using showjson::AddressMax;
using showjson::ByteMax;
using showjson::Line;

// table[i][j]... for any number of indices (none for a single cell).
template <typename T> T &cellOf(T &cell)
{
    // With no index left, the cell itself is the result.
    return cell;
}
template <typename T, typename... Rest> auto &cellOf(T &table, int i, Rest... rest)
{
    // Each call peels off one index: cellOf(t, p, f) becomes cellOf(t[p], f), then t[p][f].
    return cellOf(table[i], rest...);
}

} // namespace

// Builds the text from the root down by recursing into the parent first; only fail() calls it, so
// the cost is paid once per failed read.
QString JsonPath::text() const
{
    QString out;
    switch (kind) {
    // The root adds nothing; fail() shows an empty text as "$".
    case Root:
        return QString();
    case Field:
        out = name;
        break;
    case Index:
        out = u'[' + QString::number(index) + u']';
        break;
    case Key:
        out = u'[' + quoted(name) + u']';
        break;
    case Member:
        // A long identifier also takes the bracket form, so the cut made by quoted() shows as
        // "...".
        out = isIdentifier(name) && name.size() <= MaxNameShown ? name : u'[' + quoted(name) + u']';
        break;
    }
    const QString head = parent ? parent->text() : QString();
    // A frame right under the root gets no leading dot, so a top-level field reads "programs"
    // rather than ".programs".
    if (head.isEmpty())
        return out;
    // Index and key parts start with '[' and join directly, while field and member parts join with
    // a dot. The parts programs, [3], steps, [7], levels, ["12"] and [4] give
    // programs[3].steps[7].levels["12"][4].
    return out.startsWith(u'[') ? head + out : head + u'.' + out;
}

ShowJsonReader::ShowJsonReader(ShowData *show, DeviceImage::ReservedSettings &reserved)
    : show_(show), reserved_(reserved)
{
}

// The error and both patch tables are cleared first, so one reader can check several documents
// without one document's patch allowing another's levels.
QString ShowJsonReader::read(const QJsonDocument &doc)
{
    error_.clear();
    patchAddress_.fill(0);
    patchChannels_.fill(0);
    // A document that is not an object is presented as its array (empty when it has none), so the
    // root check reports "$: expected an object, got an array".
    const QJsonValue top = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // An empty result means success; otherwise error_ holds the single first fault.
    return readObject<showjson::RootMembers>(top, JsonPath()) ? QString() : error_;
}

// A required member: absence, a non-string or any text other than showjson::FormatName fails. The
// comparison is exact, so a change of case or an added space fails.
bool ShowJsonReader::readFormat(const QJsonObject &obj, const JsonPath &objPath, const char *name)
{
    const JsonPath path = objPath.field(name);
    const QJsonValue format = obj.value(QLatin1StringView(name));
    if (format.isUndefined())
        return fail(path, QStringLiteral("missing"));
    if (!format.isString())
        return fail(path, QStringLiteral("expected a string, got %1").arg(typeName(format)));
    if (format.toString() != QLatin1StringView(showjson::FormatName))
        return fail(path, QStringLiteral("expected \"%1\", got %2")
                              .arg(QLatin1StringView(showjson::FormatName), quoted(format.toString())));
    return true;
}

// A required member compared as a double, so 1 and 1.0 pass. A value of 1.5 is reported as
// "version 1.5 is not supported, expected 1", not as a fractional number.
bool ShowJsonReader::readVersion(const QJsonObject &obj, const JsonPath &objPath, const char *name)
{
    const JsonPath path = objPath.field(name);
    const QJsonValue version = obj.value(QLatin1StringView(name));
    if (version.isUndefined())
        return fail(path, QStringLiteral("missing"));
    if (!version.isDouble())
        return fail(path, QStringLiteral("expected an integer, got %1").arg(typeName(version)));
    if (version.toDouble() != ShowJson::FormatVersion)
        return fail(path, QStringLiteral("version %1 is not supported, expected %2")
                              .arg(numberText(version.toDouble()))
                              .arg(ShowJson::FormatVersion));
    return true;
}

// seenAt maps each entry number to the 0-based array position of the entry that first used it, or
// -1 while unused; the number must lie in 1..count.
bool ShowJsonReader::entryNumber(const QJsonObject &entry, const JsonPath &entryPath, const char *name,
                                 int count, std::vector<qsizetype> &seenAt, int &number)
{
    const JsonPath path = entryPath.field(name);
    const QJsonValue v = entry.value(QLatin1StringView(name));
    if (v.isUndefined())
        return fail(path, QStringLiteral("missing"));
    if (!toInt(v, path, 1, count, number))
        return false;
    if (seenAt[number] >= 0) {
        // The first entry's path is rebuilt as a sibling of this one, which needs entryPath to be
        // an array position under the list path, as readEntries makes it. With the same number at
        // positions 1 and 4, the entry at 4 fails and names the path of the entry at 1.
        return fail(path, QStringLiteral("%1 %2 is given twice (first at %3)")
                              .arg(QLatin1StringView(name))
                              .arg(number)
                              .arg(entryPath.parent->at(seenAt[number]).text()));
    }
    // Recorded only after the range check, so the index stays within the count + 1 slots of
    // seenAt.
    seenAt[number] = entryPath.index;
    return true;
}

// An absent member counts as 0, so a fixture entry without its start address or channel count is
// unpatched for the cell and remark checks.
bool ShowJsonReader::readPatch(const QJsonObject &obj, const JsonPath &objPath, const char *name, int hi,
                               Table<Integer, FixtureCount> ShowData::*table, int f)
{
    int n = 0;
    if (!intValue(obj, objPath, name, 0, hi, n))
        return false;
    (table == &ShowData::FixtureStartAddress ? patchAddress_ : patchChannels_)[f] = n;
    if (show_)
        (show_->*table)[f] = Integer(n);
    return true;
}

bool ShowJsonReader::readChannelRemarks(const QJsonObject &obj, const JsonPath &objPath, const char *name,
                                        int f)
{
    const QJsonValue remarksValue = obj.value(QLatin1StringView(name));
    if (remarksValue.isUndefined())
        return true;
    const JsonPath remarksPath = objPath.field(name);
    QJsonArray remarks;
    if (!toArray(remarksValue, remarksPath, ChannelsPerFixture, remarks))
        return false;
    // An empty array passes even for an unpatched fixture; a non-empty one needs the patch this
    // document gave fixture f before this point.
    if (!remarks.isEmpty() && patchedChannels(f) == 0)
        return fail(remarksPath,
                    QStringLiteral("fixture %1 is not patched, so it has no channel remarks").arg(f));
    // For example, three remarks for fixture 4 with 2 channels fail as "3 entries, fixture 4 has 2
    // channels".
    if (remarks.size() > patchChannels_[f])
        return fail(remarksPath, QStringLiteral("%1 entries, fixture %2 has %3 channels")
                                     .arg(remarks.size())
                                     .arg(f)
                                     .arg(patchChannels_[f]));
    for (qsizetype c = 0; c < remarks.size(); ++c) {
        const QJsonValue r = remarks.at(c);
        if (!r.isString())
            return fail(remarksPath.at(c), QStringLiteral("expected a string, got %1").arg(typeName(r)));
        if (!remarkFits(r.toString(), remarksPath.at(c)))
            return false;
        if (show_)
            show_->ChannelRemark[f][c + 1] = r.toString();
    }
    return true;
}

bool ShowJsonReader::readSteps(const QJsonObject &obj, const JsonPath &objPath, const char *name, int p)
{
    // An absent member leaves the program's step count untouched, which is 0 in a fresh show.
    const QJsonValue stepsValue = obj.value(QLatin1StringView(name));
    if (stepsValue.isUndefined())
        return true;
    const JsonPath stepsPath = objPath.field(name);
    QJsonArray steps;
    if (!toArray(stepsValue, stepsPath, MaxStepsPerProgram, steps))
        return false;
    // Each step is read with its program and its 1-based step number, which pick the cells its
    // members write.
    for (qsizetype st = 0; st < steps.size(); ++st)
        if (!readObject<showjson::StepMembers>(steps.at(st), stepsPath.at(st), p, int(st) + 1))
            return false;
    // Set only after every step has passed, to the array length, so an empty array gives 0 steps.
    if (show_)
        show_->ProgramStepCount[p] = Integer(steps.size());
    return true;
}

// Reads an object keyed by fixture number, each value an array of channel values for this step;
// fewer values than channels leave the remaining cells as they are.
bool ShowJsonReader::readCells(const QJsonObject &step, const JsonPath &stepPath, const char *name,
                               LevelTable ShowData::*table, int p, int st)
{
    const QJsonValue value = step.value(QLatin1StringView(name));
    if (value.isUndefined())
        return true;
    const JsonPath path = stepPath.field(name);
    if (!value.isObject())
        return fail(path, QStringLiteral("expected an object, got %1").arg(typeName(value)));
    const QJsonObject byFixture = value.toObject();
    for (auto it = byFixture.begin(); it != byFixture.end(); ++it) {
        const QString key = it.key();
        const JsonPath fixturePath = path.key(key);
        const int f = fixtureKey(key);
        // Keys like "07", "0" or "x" fail here, before their value is looked at.
        if (f == 0)
            return fail(fixturePath, QStringLiteral("not a fixture number 1..%1").arg(FixtureCount));
        const int channels = patchedChannels(f);
        // The fixture must be patched by this document, and its patch must already have been read,
        // since patchedChannels() knows only what was read so far.
        if (channels == 0)
            return fail(fixturePath, QStringLiteral("fixture %1 is not patched").arg(f));
        QJsonArray cells;
        if (!toArray(it.value(), fixturePath, ChannelsPerFixture, cells))
            return false;
        // For example, 5 values for fixture 12 with 4 channels fail as "5 values, fixture 12 has 4
        // channels".
        if (cells.size() > channels)
            return fail(fixturePath, QStringLiteral("%1 values, fixture %2 has %3 channels")
                                         .arg(cells.size())
                                         .arg(f)
                                         .arg(channels));
        for (qsizetype c = 0; c < cells.size(); ++c) {
            int cell = 0;
            if (!toInt(cells.at(c), fixturePath.at(c), 0, ByteMax, cell))
                return false;
            if (show_)
                (show_->*table)(p, f, st, int(c) + 1) = std::int16_t(cell);
        }
    }
    return true;
}

// Keeps only the latest message, but every caller returns false at once, so nothing overwrites the
// first fault. The path becomes text here, while its stack frames still exist.
bool ShowJsonReader::fail(const JsonPath &path, const QString &problem)
{
    const QString where = path.text();
    error_ = (where.isEmpty() ? QStringLiteral("$") : where) + QStringLiteral(": ") + problem;
    return false;
}

bool ShowJsonReader::toObject(const QJsonValue &value, const JsonPath &path,
                              std::span<const char *const> keys, QJsonObject &out)
{
    // Only the keys are checked here; required members are checked by the readers that need them.
    if (!value.isObject())
        return fail(path, QStringLiteral("expected an object, got %1").arg(typeName(value)));
    out = value.toObject();
    // A key not in `keys` is reported under its own name, e.g. programs[0].colour: unknown key, or
    // with ["a b"] when it is not a plain identifier.
    for (auto it = out.begin(); it != out.end(); ++it) {
        const QString key = it.key();
        bool known = false;
        for (const char *k : keys)
            known = known || key == QLatin1StringView(k);
        if (!known)
            return fail(path.member(key), QStringLiteral("unknown key"));
    }
    return true;
}

bool ShowJsonReader::toArray(const QJsonValue &value, const JsonPath &path, qsizetype maxSize,
                             QJsonArray &out)
{
    if (!value.isArray())
        return fail(path, QStringLiteral("expected an array, got %1").arg(typeName(value)));
    out = value.toArray();
    // For example, 17 entries against a maxSize of 16 give "17 entries, at most 16".
    if (out.size() > maxSize)
        return fail(path, QStringLiteral("%1 entries, at most %2").arg(out.size()).arg(maxSize));
    return true;
}

bool ShowJsonReader::toInt(const QJsonValue &value, const JsonPath &path, int lo, int hi, int &out)
{
    // JSON numbers arrive as doubles, so a value is checked for a fraction and for range before
    // conversion.
    if (!value.isDouble())
        return fail(path, QStringLiteral("expected an integer, got %1").arg(typeName(value)));
    const double d = value.toDouble();
    if (std::trunc(d) != d)
        return fail(path, QStringLiteral("%1 is not an integer").arg(numberText(d)));
    // The range test runs on the double, so a value like 1e12 is rejected before the int cast
    // could overflow. A value of 300 against 0..255 gives "300 is outside 0..255".
    if (d < lo || d > hi)
        return fail(path, QStringLiteral("%1 is outside %2..%3").arg(numberText(d)).arg(lo).arg(hi));
    out = int(d);
    return true;
}

bool ShowJsonReader::intValue(const QJsonObject &obj, const JsonPath &objPath, const char *name, int lo,
                              int hi, int &out)
{
    // An absent member returns true and leaves `out` as the caller set it; the callers here start
    // from 0.
    const QJsonValue v = obj.value(QLatin1StringView(name));
    return v.isUndefined() || toInt(v, objPath.field(name), lo, hi, out);
}

template <typename Table, typename... Index>
bool ShowJsonReader::intField(const QJsonObject &obj, const JsonPath &objPath, const char *name, int lo,
                              int hi, Table ShowData::*table, Index... index)
{
    int n = 0;
    if (!intValue(obj, objPath, name, lo, hi, n))
        return false;
    if (show_) {
        auto &target = cellOf(show_->*table, index...);
        // The checked value is converted to the cell's own type, so the same code serves Integer
        // cells and plain integer cells.
        target = std::remove_reference_t<decltype(target)>(n);
    }
    return true;
}

template <typename Store>
bool ShowJsonReader::intArray(const QJsonObject &obj, const JsonPath &objPath, const char *name, int count,
                              int lo, int hi, Store store)
{
    const QJsonValue v = obj.value(QLatin1StringView(name));
    if (v.isUndefined())
        return true;
    const JsonPath path = objPath.field(name);
    QJsonArray list;
    if (!toArray(v, path, count, list))
        return false;
    // Elements are stored one by one, so when an element is bad, the ones before it are already
    // stored.
    for (qsizetype i = 0; i < list.size(); ++i) {
        int n = 0;
        if (!toInt(list.at(i), path.at(i), lo, hi, n))
            return false;
        store(int(i), n);
    }
    return true;
}

template <typename Table, typename... Index>
bool ShowJsonReader::rowField(const QJsonObject &obj, const JsonPath &objPath, const char *name, int first,
                              int count, int lo, int hi, Table ShowData::*table, Index... index)
{
    // Position i goes to row[first + i]: with first 1, three values fill row[1], row[2] and
    // row[3].
    return intArray(obj, objPath, name, count, lo, hi, [&](int i, int n) {
        if (show_) {
            auto &row = cellOf(show_->*table, index...);
            row[first + i] = typename std::remove_reference_t<decltype(row)>::value_type(n);
        }
    });
}

bool ShowJsonReader::stringField(const QJsonObject &obj, const JsonPath &objPath, const char *name,
                                 Table<QString, FixtureCount> ShowData::*table, int index)
{
    const QJsonValue v = obj.value(QLatin1StringView(name));
    if (v.isUndefined())
        return true;
    if (!v.isString())
        return fail(objPath.field(name), QStringLiteral("expected a string, got %1").arg(typeName(v)));
    // The type is checked before the length, so a number gets the type message.
    if (!remarkFits(v.toString(), objPath.field(name)))
        return false;
    if (show_)
        (show_->*table)[index] = v.toString();
    return true;
}

bool ShowJsonReader::remarkFits(const QString &remark, const JsonPath &path)
{
    // An image keeps this many UTF-16 code units of a remark; more would be cut off unseen.
    if (remark.size() <= DeviceImage::RemarkLength)
        return true;
    // The message quotes at most the first 32 units of the remark.
    return fail(
        path,
        QStringLiteral("%1 is longer than %2 characters").arg(quoted(remark)).arg(DeviceImage::RemarkLength));
}

// ---------------------------------------------------------------------------------------------

class ShowJsonReader::MemberReader
{
public:
    MemberReader(ShowJsonReader &reader, const QJsonObject &obj, const JsonPath &path)
        : r_(reader), obj_(obj), path_(path)
    {
    }

    // False once a member was found faulty; the members after it are not read.
    bool ok() const { return ok_; }
    // Always answers false.
    bool hasSteps(int) const { return false; }

    template <typename Table, typename... Index>
    void integer(Line, const char *key, int max, Table ShowData::*table, Index... index)
    {
        // The && skips the read once a member has failed, so later members are not visited and
        // error_ keeps the first fault.
        ok_ = ok_ && r_.intField(obj_, path_, key, 0, max, table, index...);
    }
    template <typename Table, typename... Index>
    void row(Line, const char *key, int first, int count, Table ShowData::*table, Index... index)
    {
        // Row values here always take 0..ByteMax, whatever the member.
        ok_ = ok_ && r_.rowField(obj_, path_, key, first, count, 0, ByteMax, table, index...);
    }
    void text(Line, const char *key, Table<QString, FixtureCount> ShowData::*table, int index)
    {
        ok_ = ok_ && r_.stringField(obj_, path_, key, table, index);
    }
    // Read before the other members, since it picks their cells (see readEntries).
    void number(Line, const char *, int, int) {}
    void patch(Line, const char *key, int max, Table<Integer, FixtureCount> ShowData::*table, int f)
    {
        // Records the patch of fixture f that later channel remarks and step cells are checked
        // against.
        ok_ = ok_ && r_.readPatch(obj_, path_, key, max, table, f);
    }
    void channelRemarks(Line, const char *key, int f)
    {
        ok_ = ok_ && r_.readChannelRemarks(obj_, path_, key, f);
    }
    void cells(Line, const char *key, LevelTable ShowData::*table, int p, int st)
    {
        ok_ = ok_ && r_.readCells(obj_, path_, key, table, p, st);
    }
    void steps(Line, const char *key, int p) { ok_ = ok_ && r_.readSteps(obj_, path_, key, p); }
    // Written into reserved_ even when the reader has no show; positions are 0-based and limited
    // to ReservedSettingsCount.
    void reserved(Line, const char *key)
    {
        ok_ = ok_ && r_.intArray(obj_, path_, key, DeviceImage::ReservedSettingsCount, 0, ByteMax,
                                 [this](int i, int n) { r_.reserved_[i] = std::uint8_t(n); });
    }
    // An absent nested object is accepted; a present one is checked for unknown keys and read
    // without numbers.
    template <typename Members> void object(Line, const char *key, Members)
    {
        if (ok_) {
            const QJsonValue v = obj_.value(QLatin1StringView(key));
            ok_ = v.isUndefined() || r_.readObject<Members>(v, path_.field(key));
        }
    }
    // Elements are numbered by their position, from 1.
    template <typename Members> void list(Line, const char *key, int count, Members)
    {
        if (ok_) {
            const QJsonValue v = obj_.value(QLatin1StringView(key));
            ok_ = v.isUndefined() || r_.readList<Members>(v, path_.field(key), count);
        }
    }
    // Elements are numbered by their own number member, in any order.
    template <typename Members> void entries(Line, const char *key, int count, Members)
    {
        if (ok_) {
            const QJsonValue v = obj_.value(QLatin1StringView(key));
            ok_ = v.isUndefined() || r_.readEntries<Members>(v, path_.field(key), count);
        }
    }
    // Unlike the other members, these two are required.
    void format(Line, const char *key) { ok_ = ok_ && r_.readFormat(obj_, path_, key); }
    void version(Line, const char *key) { ok_ = ok_ && r_.readVersion(obj_, path_, key); }

private:
    // The object and path are held by reference, so a MemberReader must not outlive the
    // readMembers call that made it.
    ShowJsonReader &r_;
    const QJsonObject &obj_;
    const JsonPath &path_;
    bool ok_ = true;
};

template <typename Members, typename... Numbers>
bool ShowJsonReader::readMembers(const QJsonObject &obj, const JsonPath &path, Numbers... numbers)
{
    // Members{} walks the document description and calls the reader's method for each member in
    // order, passing on `numbers` (such as program and step).
    MemberReader reader(*this, obj, path);
    Members{}(reader, numbers...);
    return reader.ok();
}

template <typename Members, typename... Numbers>
bool ShowJsonReader::readObject(const QJsonValue &value, const JsonPath &path, Numbers... numbers)
{
    // The key list is built at compile time, once per Members type.
    static constexpr showjson::KeyList keys = showjson::keysOf<Members>();
    QJsonObject obj;
    // All keys are checked before any value, so an unknown key is reported even when an earlier
    // member holds a bad value.
    return toObject(value, path, keys.span(), obj) && readMembers<Members>(obj, path, numbers...);
}

template <typename Members>
bool ShowJsonReader::readList(const QJsonValue &value, const JsonPath &path, int count)
{
    QJsonArray list;
    if (!toArray(value, path, count, list))
        return false;
    // The object at position i gets number i + 1.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!readObject<Members>(list.at(i), path.at(i), int(i) + 1))
            return false;
    return true;
}

template <typename Members>
bool ShowJsonReader::readEntries(const QJsonValue &value, const JsonPath &path, int count)
{
    static constexpr showjson::KeyList keys = showjson::keysOf<Members>();
    // A compile-time guarantee that readEntries is used only with a description that has a number
    // member.
    static_assert(keys.numberKey != nullptr, "an entry has a number member");
    QJsonArray list;
    if (!toArray(value, path, count, list))
        return false;
    // Holds count + 1 slots so that numbers 1..count index directly; slot 0 stays unused.
    std::vector<qsizetype> seenAt(std::size_t(count) + 1, -1);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const JsonPath entryPath = path.at(i);
        QJsonObject obj;
        int n = 0;
        // Each entry is checked for keys first, then its number, then its members, so the cells a
        // member writes to are known before it is read.
        if (!toObject(list.at(i), entryPath, keys.span(), obj) ||
            !entryNumber(obj, entryPath, keys.numberKey, count, seenAt, n) ||
            !readMembers<Members>(obj, entryPath, n))
            return false;
    }
    return true;
}

} // namespace tz58
