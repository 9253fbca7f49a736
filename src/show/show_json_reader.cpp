// ShowJsonReader: the checked mapping from a "tz58-show" document to the show tables. Members
// are read in a fixed order (the order of the export), so the fault reported first does not
// depend on how the document orders its members.
#include "show/show_json_reader.h"

#include "show/show_json.h"

#include <QLocale>
#include <cmath>

namespace tz58
{

namespace
{

constexpr qsizetype MaxNameShown = 32;

bool isIdentifier(const QString &name)
{
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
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

QString numberText(double d)
{
    if (std::trunc(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// A fixture number as used for the members of "levels" and "fades": plain decimal, 1..56.
int fixtureKey(const QString &key)
{
    if (key.isEmpty() || key.size() > 2 || key.at(0) == u'0')
        return 0;
    int n = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n <= FixtureCount ? n : 0;
}

// Byte fields, address fields and channel counts.
constexpr int ByteMax = 255;
constexpr int AddressMax = 512;

constexpr const char *RootKeys[] = {"format", "version", "settings", "fixtures", "programs", "scenes"};
constexpr const char *SettingsKeys[] = {
    "micShakeDetectTime", "micShakeMode", "powerOnScene", "fans", "airCon", "reserved"};
constexpr const char *FanKeys[] = {"address", "powerOnLevel", "openLevel", "closeLevel"};
constexpr const char *AirConKeys[] = {"address",   "channelCount", "powerOnState", "offLevels",
                                      "lowLevels", "midLevels",    "highLevels"};
constexpr const char *FixtureKeys[] = {"fixture", "startAddress", "channelCount", "remark", "channelRemarks"};
constexpr const char *ProgramKeys[] = {"program", "runMode", "trigger", "steps"};
constexpr const char *StepKeys[] = {"duration",         "repeatToStep", "repeatCount", "bassMode",
                                    "bassOverlayIndex", "levels",       "fades"};
constexpr const char *SceneKeys[] = {"scene",         "noBassSwitch", "noBassOverlay",   "slowSwitch",
                                     "slowOverlay",   "fastSwitch",   "fastOverlay",     "climaxSwitch",
                                     "climaxOverlay", "fullOverlay",  "micShakeProgram", "micShakeOverlay",
                                     "micShakeStay"};

// table[i][j]... for any number of indices (none for a single cell).
template <typename T> T &cellOf(T &cell)
{
    return cell;
}
template <typename T, typename... Rest> auto &cellOf(T &table, int i, Rest... rest)
{
    return cellOf(table[i], rest...);
}

} // namespace

QString JsonPath::text() const
{
    QString out;
    switch (kind) {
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
        out = isIdentifier(name) && name.size() <= MaxNameShown ? name : u'[' + quoted(name) + u']';
        break;
    }
    const QString head = parent ? parent->text() : QString();
    if (head.isEmpty())
        return out;
    return out.startsWith(u'[') ? head + out : head + u'.' + out;
}

ShowJsonReader::ShowJsonReader(ShowData *show, DeviceImage::ReservedSettings &reserved)
    : show_(show), reserved_(reserved)
{
}

QString ShowJsonReader::read(const QJsonDocument &doc)
{
    error_.clear();
    patchedChannels_.fill(0);
    const QJsonValue top = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    return readRoot(top) ? QString() : error_;
}

bool ShowJsonReader::readRoot(const QJsonValue &top)
{
    const JsonPath root;
    QJsonObject obj;
    if (!toObject(top, root, RootKeys, obj))
        return false;

    const JsonPath formatPath = root.field("format");
    const QJsonValue format = obj.value(QLatin1StringView("format"));
    if (format.isUndefined())
        return fail(formatPath, QStringLiteral("missing"));
    if (!format.isString())
        return fail(formatPath, QStringLiteral("expected a string, got %1").arg(typeName(format)));
    if (format.toString() != QLatin1StringView("tz58-show"))
        return fail(formatPath,
                    QStringLiteral("expected \"tz58-show\", got %1").arg(quoted(format.toString())));

    const JsonPath versionPath = root.field("version");
    const QJsonValue version = obj.value(QLatin1StringView("version"));
    if (version.isUndefined())
        return fail(versionPath, QStringLiteral("missing"));
    if (!version.isDouble())
        return fail(versionPath, QStringLiteral("expected an integer, got %1").arg(typeName(version)));
    if (version.toDouble() != ShowJson::FormatVersion)
        return fail(versionPath, QStringLiteral("version %1 is not supported, expected %2")
                                     .arg(numberText(version.toDouble()))
                                     .arg(ShowJson::FormatVersion));

    const auto optional = [&](const char *name,
                              bool (ShowJsonReader::*readPart)(const QJsonValue &, const JsonPath &)) {
        const QJsonValue v = obj.value(QLatin1StringView(name));
        return v.isUndefined() || (this->*readPart)(v, root.field(name));
    };
    // Fixtures come before programs: which fixtures are patched decides which levels are allowed.
    return optional("settings", &ShowJsonReader::readSettings) &&
           optional("fixtures", &ShowJsonReader::readFixtures) &&
           optional("programs", &ShowJsonReader::readPrograms) &&
           optional("scenes", &ShowJsonReader::readScenes);
}

bool ShowJsonReader::readSettings(const QJsonValue &value, const JsonPath &path)
{
    QJsonObject obj;
    if (!toObject(value, path, SettingsKeys, obj))
        return false;
    if (!intField(obj, path, "micShakeDetectTime", 0, ByteMax, &ShowData::MicShakeDetectTime) ||
        !intField(obj, path, "micShakeMode", 0, ByteMax, &ShowData::MicShakeMode) ||
        !intField(obj, path, "powerOnScene", 0, ByteMax, &ShowData::PowerOnScene))
        return false;
    const QJsonValue fans = obj.value(QLatin1StringView("fans"));
    if (!fans.isUndefined() && !readFans(fans, path.field("fans")))
        return false;
    const QJsonValue airCon = obj.value(QLatin1StringView("airCon"));
    if (!airCon.isUndefined() && !readAirCon(airCon, path.field("airCon")))
        return false;
    return intArray(obj, path, "reserved", DeviceImage::ReservedSettingsCount, 0, ByteMax,
                    [this](int i, int n) { reserved_[i] = std::uint8_t(n); });
}

bool ShowJsonReader::readFans(const QJsonValue &value, const JsonPath &path)
{
    QJsonArray fans;
    if (!toArray(value, path, FanCount, fans))
        return false;
    for (qsizetype i = 0; i < fans.size(); ++i) {
        const JsonPath fanPath = path.at(i);
        const int fan = int(i) + 1;
        QJsonObject obj;
        if (!toObject(fans.at(i), fanPath, FanKeys, obj) ||
            !intField(obj, fanPath, "address", 0, AddressMax, &ShowData::FanAddress, fan) ||
            !intField(obj, fanPath, "powerOnLevel", 0, ByteMax, &ShowData::FanPowerOnLevel, fan) ||
            !intField(obj, fanPath, "openLevel", 0, ByteMax, &ShowData::FanOpenLevel, fan) ||
            !intField(obj, fanPath, "closeLevel", 0, ByteMax, &ShowData::FanCloseLevel, fan))
            return false;
    }
    return true;
}

bool ShowJsonReader::readAirCon(const QJsonValue &value, const JsonPath &path)
{
    QJsonObject obj;
    return toObject(value, path, AirConKeys, obj) &&
           intField(obj, path, "address", 0, AddressMax, &ShowData::AirConAddress) &&
           intField(obj, path, "channelCount", 0, ChannelsPerFixture, &ShowData::AirConChannelCount) &&
           intField(obj, path, "powerOnState", 0, ByteMax, &ShowData::AirConPowerOnState) &&
           rowField(obj, path, "offLevels", 1, AirConChannelMax, 0, ByteMax, &ShowData::AirConOffLevels) &&
           rowField(obj, path, "lowLevels", 1, AirConChannelMax, 0, ByteMax, &ShowData::AirConLowLevels) &&
           rowField(obj, path, "midLevels", 1, AirConChannelMax, 0, ByteMax, &ShowData::AirConMidLevels) &&
           rowField(obj, path, "highLevels", 1, AirConChannelMax, 0, ByteMax, &ShowData::AirConHighLevels);
}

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
        return fail(path, QStringLiteral("%1 %2 is given twice (first at %3)")
                              .arg(QLatin1StringView(name))
                              .arg(number)
                              .arg(entryPath.parent->at(seenAt[number]).text()));
    }
    seenAt[number] = entryPath.index;
    return true;
}

bool ShowJsonReader::readFixtures(const QJsonValue &value, const JsonPath &path)
{
    QJsonArray list;
    if (!toArray(value, path, FixtureCount, list))
        return false;
    std::vector<qsizetype> seenAt(FixtureCount + 1, -1);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const JsonPath entryPath = path.at(i);
        QJsonObject obj;
        int f = 0;
        if (!toObject(list.at(i), entryPath, FixtureKeys, obj) ||
            !entryNumber(obj, entryPath, "fixture", FixtureCount, seenAt, f))
            return false;
        int address = 0;
        int channels = 0;
        if (!intValue(obj, entryPath, "startAddress", 0, AddressMax, address) ||
            !intValue(obj, entryPath, "channelCount", 0, ChannelsPerFixture, channels) ||
            !stringField(obj, entryPath, "remark", &ShowData::FixtureRemark, f))
            return false;
        patchedChannels_[f] = address > 0 ? channels : 0;
        if (show_) {
            show_->FixtureStartAddress[f] = Integer(address);
            show_->FixtureChannelCount[f] = Integer(channels);
        }

        const QJsonValue remarksValue = obj.value(QLatin1StringView("channelRemarks"));
        if (remarksValue.isUndefined())
            continue;
        const JsonPath remarksPath = entryPath.field("channelRemarks");
        QJsonArray remarks;
        if (!toArray(remarksValue, remarksPath, ChannelsPerFixture, remarks))
            return false;
        if (!remarks.isEmpty() && patchedChannels_[f] == 0)
            return fail(remarksPath,
                        QStringLiteral("fixture %1 is not patched, so it has no channel remarks").arg(f));
        if (remarks.size() > channels)
            return fail(remarksPath, QStringLiteral("%1 entries, fixture %2 has %3 channels")
                                         .arg(remarks.size())
                                         .arg(f)
                                         .arg(channels));
        for (qsizetype c = 0; c < remarks.size(); ++c) {
            const QJsonValue r = remarks.at(c);
            if (!r.isString())
                return fail(remarksPath.at(c), QStringLiteral("expected a string, got %1").arg(typeName(r)));
            if (show_)
                show_->ChannelRemark[f][c + 1] = r.toString();
        }
    }
    return true;
}

bool ShowJsonReader::readPrograms(const QJsonValue &value, const JsonPath &path)
{
    QJsonArray list;
    if (!toArray(value, path, ProgramCount, list))
        return false;
    std::vector<qsizetype> seenAt(ProgramCount + 1, -1);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const JsonPath entryPath = path.at(i);
        QJsonObject obj;
        int p = 0;
        if (!toObject(list.at(i), entryPath, ProgramKeys, obj) ||
            !entryNumber(obj, entryPath, "program", ProgramCount, seenAt, p))
            return false;
        if (!intField(obj, entryPath, "runMode", 0, ByteMax, &ShowData::ProgramRunMode, p) ||
            !intField(obj, entryPath, "trigger", 0, ByteMax, &ShowData::ProgramTrigger, p))
            return false;
        const QJsonValue stepsValue = obj.value(QLatin1StringView("steps"));
        if (stepsValue.isUndefined())
            continue;
        const JsonPath stepsPath = entryPath.field("steps");
        QJsonArray steps;
        if (!toArray(stepsValue, stepsPath, MaxStepsPerProgram, steps))
            return false;
        for (qsizetype st = 0; st < steps.size(); ++st)
            if (!readStep(steps.at(st), stepsPath.at(st), p, int(st) + 1))
                return false;
        if (show_)
            show_->ProgramStepCount[p] = Integer(steps.size());
    }
    return true;
}

bool ShowJsonReader::readStep(const QJsonValue &value, const JsonPath &path, int p, int st)
{
    QJsonObject obj;
    return toObject(value, path, StepKeys, obj) &&
           intField(obj, path, "duration", 0, ByteMax, &ShowData::StepDuration, p, st) &&
           intField(obj, path, "repeatToStep", 0, ByteMax, &ShowData::StepRepeatToStep, p, st) &&
           intField(obj, path, "repeatCount", 0, ByteMax, &ShowData::StepRepeatCount, p, st) &&
           intField(obj, path, "bassMode", 0, ByteMax, &ShowData::StepBassMode, p, st) &&
           intField(obj, path, "bassOverlayIndex", 0, ByteMax, &ShowData::StepBassOverlayIndex, p, st) &&
           readCells(obj, path, "levels", &ShowData::ChannelValue, p, st) &&
           readCells(obj, path, "fades", &ShowData::ChannelFade, p, st);
}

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
        if (f == 0)
            return fail(fixturePath, QStringLiteral("not a fixture number 1..%1").arg(FixtureCount));
        const int channels = patchedChannels_[f];
        if (channels == 0)
            return fail(fixturePath, QStringLiteral("fixture %1 is not patched").arg(f));
        QJsonArray cells;
        if (!toArray(it.value(), fixturePath, ChannelsPerFixture, cells))
            return false;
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

bool ShowJsonReader::readScenes(const QJsonValue &value, const JsonPath &path)
{
    QJsonArray list;
    if (!toArray(value, path, SceneCount, list))
        return false;
    std::vector<qsizetype> seenAt(SceneCount + 1, -1);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const JsonPath entryPath = path.at(i);
        QJsonObject obj;
        int n = 0;
        if (!toObject(list.at(i), entryPath, SceneKeys, obj) ||
            !entryNumber(obj, entryPath, "scene", SceneCount, seenAt, n))
            return false;
        const JsonPath &e = entryPath;
        if (!rowField(obj, e, "noBassSwitch", 1, SwitchSlots, 0, ByteMax, &ShowData::SceneNoBassSwitch, n) ||
            !rowField(obj, e, "noBassOverlay", 1, OverlaySlots, 0, ByteMax, &ShowData::SceneNoBassOverlay,
                      n) ||
            !rowField(obj, e, "slowSwitch", 1, SwitchSlots, 0, ByteMax, &ShowData::SceneSlowSwitch, n) ||
            !rowField(obj, e, "slowOverlay", 1, OverlaySlots, 0, ByteMax, &ShowData::SceneSlowOverlay, n) ||
            !rowField(obj, e, "fastSwitch", 1, SwitchSlots, 0, ByteMax, &ShowData::SceneFastSwitch, n) ||
            !rowField(obj, e, "fastOverlay", 1, OverlaySlots, 0, ByteMax, &ShowData::SceneFastOverlay, n) ||
            !rowField(obj, e, "climaxSwitch", 1, SwitchSlots, 0, ByteMax, &ShowData::SceneClimaxSwitch, n) ||
            !rowField(obj, e, "climaxOverlay", 1, OverlaySlots, 0, ByteMax, &ShowData::SceneClimaxOverlay,
                      n) ||
            !rowField(obj, e, "fullOverlay", 1, FullOverlayImagePicks, 0, ByteMax,
                      &ShowData::SceneFullOverlay, n) ||
            !intField(obj, e, "micShakeProgram", 0, ByteMax, &ShowData::SceneMicShakeProgram, n) ||
            !intField(obj, e, "micShakeOverlay", 0, ByteMax, &ShowData::SceneMicShakeOverlay, n) ||
            !intField(obj, e, "micShakeStay", 0, ByteMax, &ShowData::SceneMicShakeStay, n))
            return false;
    }
    return true;
}

bool ShowJsonReader::fail(const JsonPath &path, const QString &problem)
{
    const QString where = path.text();
    error_ = (where.isEmpty() ? QStringLiteral("$") : where) + QStringLiteral(": ") + problem;
    return false;
}

bool ShowJsonReader::toObject(const QJsonValue &value, const JsonPath &path,
                              std::span<const char *const> keys, QJsonObject &out)
{
    if (!value.isObject())
        return fail(path, QStringLiteral("expected an object, got %1").arg(typeName(value)));
    out = value.toObject();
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
    if (out.size() > maxSize)
        return fail(path, QStringLiteral("%1 entries, at most %2").arg(out.size()).arg(maxSize));
    return true;
}

bool ShowJsonReader::toInt(const QJsonValue &value, const JsonPath &path, int lo, int hi, int &out)
{
    if (!value.isDouble())
        return fail(path, QStringLiteral("expected an integer, got %1").arg(typeName(value)));
    const double d = value.toDouble();
    if (std::trunc(d) != d)
        return fail(path, QStringLiteral("%1 is not an integer").arg(numberText(d)));
    if (d < lo || d > hi)
        return fail(path, QStringLiteral("%1 is outside %2..%3").arg(numberText(d)).arg(lo).arg(hi));
    out = int(d);
    return true;
}

bool ShowJsonReader::intValue(const QJsonObject &obj, const JsonPath &objPath, const char *name, int lo,
                              int hi, int &out)
{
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
    if (show_)
        (show_->*table)[index] = v.toString();
    return true;
}

} // namespace tz58
