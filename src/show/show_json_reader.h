// ShowJsonReader: walks a parsed "tz58-show" document, checks every key, type and range, and
// writes the values into a show. It stops at the first fault and names it by its path.
#pragma once

#include "show/device_image.h"
#include "show/show_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <span>
#include <vector>

namespace tz58
{

// The way from the document root to one value, as a chain of frames on the caller's stack; it
// is turned into text only when a fault is reported.
struct JsonPath {
    enum Kind { Root, Field, Index, Key, Member };
    const JsonPath *parent = nullptr;
    Kind kind = Root;
    QString name;
    qsizetype index = 0;

    JsonPath field(const char *fieldName) const { return {this, Field, QLatin1StringView(fieldName), 0}; }
    JsonPath at(qsizetype i) const { return {this, Index, QString(), i}; }
    // A member of a map whose names are data, like the fixture numbers of "levels": ["12"].
    JsonPath key(const QString &memberName) const { return {this, Key, memberName, 0}; }
    // Any other member named by the document (an unknown key): .name, or ["name"] when it is
    // not a plain identifier.
    JsonPath member(const QString &memberName) const { return {this, Member, memberName, 0}; }
    // Like programs[3].steps[7].levels["12"][4]; "$" for the root.
    QString text() const;
};

class ShowJsonReader
{
public:
    // With `show` null the reader only checks the document and writes nothing but `reserved`;
    // otherwise `show` must be freshly constructed, since only what the document names is written.
    ShowJsonReader(ShowData *show, DeviceImage::ReservedSettings &reserved);

    // Empty on success, otherwise "path: problem" for the first fault.
    QString read(const QJsonDocument &doc);

private:
    // Reads the members of one object as the document description lists them.
    class MemberReader;

    // The object `members` describes (show_json_schema.h), picked by `numbers`.
    template <typename Members, typename... Numbers>
    bool readObject(const QJsonValue &value, const JsonPath &path, Numbers... numbers);
    template <typename Members, typename... Numbers>
    bool readMembers(const QJsonObject &obj, const JsonPath &path, Numbers... numbers);
    // Up to `count` objects, numbered by their position.
    template <typename Members> bool readList(const QJsonValue &value, const JsonPath &path, int count);
    // Up to `count` objects, each numbered by its number member.
    template <typename Members> bool readEntries(const QJsonValue &value, const JsonPath &path, int count);

    bool readFormat(const QJsonObject &obj, const JsonPath &objPath, const char *name);
    bool readVersion(const QJsonObject &obj, const JsonPath &objPath, const char *name);
    bool readPatch(const QJsonObject &obj, const JsonPath &objPath, const char *name, int hi,
                   Table<Integer, FixtureCount> ShowData::*table, int fixture);
    bool readChannelRemarks(const QJsonObject &obj, const JsonPath &objPath, const char *name, int fixture);
    bool readSteps(const QJsonObject &obj, const JsonPath &objPath, const char *name, int program);
    bool readCells(const QJsonObject &step, const JsonPath &stepPath, const char *name,
                   LevelTable ShowData::*table, int program, int stepNumber);

    // The entry's number field (required, unique): 1..count.
    bool entryNumber(const QJsonObject &entry, const JsonPath &entryPath, const char *name, int count,
                     std::vector<qsizetype> &seenAt, int &number);

    bool fail(const JsonPath &path, const QString &problem);
    bool toObject(const QJsonValue &value, const JsonPath &path, std::span<const char *const> keys,
                  QJsonObject &out);
    bool toArray(const QJsonValue &value, const JsonPath &path, qsizetype maxSize, QJsonArray &out);
    bool toInt(const QJsonValue &value, const JsonPath &path, int lo, int hi, int &out);

    // Optional members: an absent member changes nothing.
    bool intValue(const QJsonObject &obj, const JsonPath &objPath, const char *name, int lo, int hi,
                  int &out);
    // One integer into the show cell (show->*table)[index]...
    template <typename Table, typename... Index>
    bool intField(const QJsonObject &obj, const JsonPath &objPath, const char *name, int lo, int hi,
                  Table ShowData::*table, Index... index);
    // An array of at most `count` integers, each handed to store(position, value).
    template <typename Store>
    bool intArray(const QJsonObject &obj, const JsonPath &objPath, const char *name, int count, int lo,
                  int hi, Store store);
    // An array of at most `count` integers into the show row (show->*table)[index]..., from `first` on.
    template <typename Table, typename... Index>
    bool rowField(const QJsonObject &obj, const JsonPath &objPath, const char *name, int first, int count,
                  int lo, int hi, Table ShowData::*table, Index... index);
    bool stringField(const QJsonObject &obj, const JsonPath &objPath, const char *name,
                     Table<QString, FixtureCount> ShowData::*table, int index);
    // A fixture or channel remark must fit what an image keeps of it.
    bool remarkFits(const QString &remark, const JsonPath &path);

    // The channel count of fixture f when this document patches it (start address and channel
    // count above 0), otherwise 0.
    int patchedChannels(int f) const { return patchAddress_[f] > 0 ? patchChannels_[f] : 0; }

    ShowData *show_;
    DeviceImage::ReservedSettings &reserved_;
    // The fixture patch as this document gives it; kept here so that a check without a show
    // applies the same rules.
    Table<int, FixtureCount> patchAddress_{};
    Table<int, FixtureCount> patchChannels_{};
    QString error_;
};

} // namespace tz58
