// Reading and writing room lists.
#include "download/room_list.h"

#include "common/file_io.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace tz58
{

namespace
{

// line is the 1-based line where the record begins. A quoted field may go on over later lines.
struct CsvRecord {
    QStringList fields;
    int line = 0;
};

// Splits CSV text into records; false when a quoted field never ends (`line` is where it began).
bool splitCsv(const QString &text, QList<CsvRecord> &records, int &openQuoteLine)
{
    CsvRecord record;
    QString field;
    int line = 1;
    record.line = 1;
    bool quoted = false;
    bool fieldStarted = false;
    int quoteLine = 0;
    const auto endField = [&] {
        record.fields << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A record made of one blank field (an empty or all-space line) is skipped. A line of only
        // commas has several fields and is kept.
        const bool empty = record.fields.size() == 1 && record.fields.first().trimmed().isEmpty();
        if (!empty)
            records << record;
        record = CsvRecord{};
        // line was already advanced past the newline, so the next record begins on the following
        // line.
        record.line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, two quotes in a row stand for one literal quote, and the second
                // is consumed.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A newline inside quotes adds to the line count but does not end the record.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the start of a field, after spaces at most, and
        // those spaces are discarded. After the closing quote, further characters join the same
        // field: "ab"c gives abc.
        if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
            field.clear();
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // The unfinished record is not added, but the records before it are.
    if (quoted) {
        openQuoteLine = quoteLine;
        return false;
    }
    // The last line needs no newline, and an empty last line is skipped by endRecord.
    endRecord();
    return true;
}

bool isHeader(const CsvRecord &record)
{
    // Every stored record has at least one field, because endRecord ends a field before keeping
    // the record.
    const QString first = record.fields.first().trimmed().toLower();
    return first == QLatin1String("name") || first == QLatin1String("room") ||
           first == QStringLiteral("名称") || first == QStringLiteral("房间");
}

} // namespace

QString csvField(const QString &text)
{
    // For example, a"b becomes "a""b", and a plain name goes out unchanged.
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       text != text.trimmed();
    if (!quote)
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

RoomListProblem RoomList::check(const Room &room, const QList<Room> &others)
{
    RoomListProblem p;
    // The first problem found wins: an empty name, then a long name, then for each other room a
    // duplicate name before a duplicate link.
    if (room.name.trimmed().isEmpty())
        p.kind = RoomListProblem::EmptyName;
    else if (room.name.size() > MaxNameLength)
        p = {RoomListProblem::NameTooLong, 0, room.name.left(MaxNameLength) + QStringLiteral("…")};
    for (const Room &other : others) {
        if (p.kind != RoomListProblem::None)
            break;
        // Names are compared without case, so "Hall" and "hall" collide.
        if (other.name.compare(room.name, Qt::CaseInsensitive) == 0)
            p = {RoomListProblem::DuplicateName, 0, room.name};
        else if (other.endpoint.sameLine(room.endpoint))
            p = {RoomListProblem::DuplicateLink, 0, room.endpoint.text()};
    }
    return p;
}

RoomListRead RoomList::parse(const QByteArray &bytes)
{
    RoomListRead result;
    // The size is checked before any decoding.
    if (bytes.size() > MaxFileBytes) {
        result.problem = {RoomListProblem::TooLarge, 0, {}};
        result.problems << result.problem;
        return result;
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.problem = {RoomListProblem::NotUtf8, 0, {}};
        result.problems << result.problem;
        return result;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<CsvRecord> records;
    int openQuote = 0;
    // The lines before a quote that never ends are still looked at.
    const bool closed = splitCsv(text, records, openQuote);
    // Only the first record can be a header.
    if (!records.isEmpty() && isHeader(records.first()))
        records.removeFirst();
    QList<RoomListProblem> &problems = result.problems;
    for (const CsvRecord &record : records) {
        // rooms counts accepted rooms only, not bad lines. The first record after 1000 accepted
        // rooms is named, and no later lines are looked at.
        if (result.rooms.size() >= MaxRooms) {
            problems << RoomListProblem{RoomListProblem::TooManyRooms, record.line, {}};
            break;
        }
        const QString name = record.fields.first().trimmed();
        const QString link = record.fields.size() > 1 ? record.fields.at(1).trimmed() : QString();
        if (link.isEmpty()) {
            problems << RoomListProblem{RoomListProblem::NoLink, record.line, name};
            continue;
        }
        const auto endpoint = DownloadEndpoint::parse(link);
        if (!endpoint) {
            problems << RoomListProblem{RoomListProblem::BadLink, record.line, link};
            continue;
        }
        const Room room{name, *endpoint};
        // A bad line is checked against the good lines above it only.
        RoomListProblem problem = check(room, result.rooms);
        if (problem.kind != RoomListProblem::None) {
            problem.line = record.line;
            problems << problem;
            continue;
        }
        result.rooms << room;
    }
    // The open quote begins after every record that was read, so listing it last keeps the
    // problems in line order.
    if (!closed)
        problems << RoomListProblem{RoomListProblem::OpenQuote, openQuote, {}};
    // Any problem drops every room: a read gives either all its rooms or none.
    if (!problems.isEmpty()) {
        result.problem = problems.first();
        result.rooms.clear();
    }
    return result;
}

RoomListRead RoomList::readFile(const QString &path)
{
    const FileReadResult file = readRegularFile(path, MaxFileBytes);
    switch (file.status) {
    case FileReadResult::Read:
        return parse(file.bytes);
    case FileReadResult::Missing:
        // The default read has no rooms and a problem of kind None, so ok() holds.
        return {};
    case FileReadResult::TooLarge: {
        const RoomListProblem problem{RoomListProblem::TooLarge, 0, {}};
        return {{}, problem, {problem}};
    }
    // Every other status is reported as Unreadable, with the path as its detail.
    default: {
        const RoomListProblem problem{RoomListProblem::Unreadable, 0, path};
        return {{}, problem, {problem}};
    }
    }
}

QByteArray RoomList::toCsv(const QList<Room> &rooms)
{
    // The header's first field is "name", so parse removes it when the text is read back.
    QString text = QStringLiteral("name,link\n");
    for (const Room &room : rooms)
        text += csvField(room.name) + QLatin1Char(',') + csvField(room.endpoint.text()) + QLatin1Char('\n');
    return text.toUtf8();
}

bool RoomList::writeFile(const QString &path, const QList<Room> &rooms)
{
    return writeFileAtomically(path, toCsv(rooms)) == FileWriteStatus::Written;
}

} // namespace tz58
