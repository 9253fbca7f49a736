// Reading and writing room lists.
#include "download/room_list.h"

#include "common/file_io.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace tz58
{

namespace
{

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
        const bool empty = record.fields.size() == 1 && record.fields.first().trimmed().isEmpty();
        if (!empty)
            records << record;
        record = CsvRecord{};
        record.line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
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
    if (quoted) {
        openQuoteLine = quoteLine;
        return false;
    }
    endRecord();
    return true;
}

bool isHeader(const CsvRecord &record)
{
    const QString first = record.fields.first().trimmed().toLower();
    return first == QLatin1String("name") || first == QLatin1String("room") ||
           first == QStringLiteral("名称") || first == QStringLiteral("房间");
}

} // namespace

QString csvField(const QString &text)
{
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
    if (room.name.trimmed().isEmpty())
        p.kind = RoomListProblem::EmptyName;
    else if (room.name.size() > MaxNameLength)
        p = {RoomListProblem::NameTooLong, 0, room.name.left(MaxNameLength) + QStringLiteral("…")};
    for (const Room &other : others) {
        if (p.kind != RoomListProblem::None)
            break;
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
    if (!records.isEmpty() && isHeader(records.first()))
        records.removeFirst();
    QList<RoomListProblem> &problems = result.problems;
    for (const CsvRecord &record : records) {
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
    if (!closed)
        problems << RoomListProblem{RoomListProblem::OpenQuote, openQuote, {}};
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
        return {};
    case FileReadResult::TooLarge: {
        const RoomListProblem problem{RoomListProblem::TooLarge, 0, {}};
        return {{}, problem, {problem}};
    }
    default: {
        const RoomListProblem problem{RoomListProblem::Unreadable, 0, path};
        return {{}, problem, {problem}};
    }
    }
}

QByteArray RoomList::toCsv(const QList<Room> &rooms)
{
    QString text = QStringLiteral("name,link\n");
    for (const Room &room : rooms)
        text += csvField(room.name) + QLatin1Char(',') + csvField(room.endpoint.text()) + QLatin1Char('\n');
    return text.toUtf8();
}

bool RoomList::writeFile(const QString &path, const QList<Room> &rooms)
{
    return writeFileAtomically(path, toCsv(rooms)) == FileWriteStatus::Written;
}

QString RoomList::englishText(const RoomListProblem &p)
{
    QString text;
    switch (p.kind) {
    case RoomListProblem::None:
        return {};
    case RoomListProblem::TooLarge:
        return QStringLiteral("the file is larger than %1 KiB").arg(MaxFileBytes / 1024);
    case RoomListProblem::NotUtf8:
        return QStringLiteral("the file is not UTF-8 text");
    case RoomListProblem::Unreadable:
        return QStringLiteral("cannot read %1").arg(p.detail);
    case RoomListProblem::OpenQuote:
        text = QStringLiteral("a quoted field is not closed");
        break;
    case RoomListProblem::TooManyRooms:
        text = QStringLiteral("more than %1 rooms").arg(MaxRooms);
        break;
    case RoomListProblem::NoLink:
        text = QStringLiteral("room \"%1\" has no link").arg(p.detail);
        break;
    case RoomListProblem::BadLink:
        text = QStringLiteral("the link \"%1\" is neither HOST[:PORT] nor a serial port 1..30 or device path")
                   .arg(p.detail);
        break;
    case RoomListProblem::EmptyName:
        text = QStringLiteral("a room has no name");
        break;
    case RoomListProblem::NameTooLong:
        text =
            QStringLiteral("the name \"%1\" is longer than %2 characters").arg(p.detail).arg(MaxNameLength);
        break;
    case RoomListProblem::DuplicateName:
        text = QStringLiteral("the room \"%1\" is given twice").arg(p.detail);
        break;
    case RoomListProblem::DuplicateLink:
        text = QStringLiteral("the link %1 is given twice").arg(p.detail);
        break;
    }
    return p.line > 0 ? QStringLiteral("line %1: ").arg(p.line) + text : text;
}

QString RoomList::userText(const RoomListProblem &p)
{
    QString text;
    switch (p.kind) {
    case RoomListProblem::None:
        return {};
    case RoomListProblem::TooLarge:
        return QStringLiteral("文件超过 %1 KB，不是房间列表！").arg(MaxFileBytes / 1024);
    case RoomListProblem::NotUtf8:
        return QStringLiteral("文件不是 UTF-8 文本！");
    case RoomListProblem::Unreadable:
        return QStringLiteral("无法读取文件 %1！").arg(p.detail);
    case RoomListProblem::OpenQuote:
        text = QStringLiteral("引号没有结束");
        break;
    case RoomListProblem::TooManyRooms:
        text = QStringLiteral("房间超过 %1 个").arg(MaxRooms);
        break;
    case RoomListProblem::NoLink:
        text = QStringLiteral("房间“%1”没有连接").arg(p.detail);
        break;
    case RoomListProblem::BadLink:
        text = QStringLiteral("连接“%1”不是 地址[:端口] 也不是串口号").arg(p.detail);
        break;
    case RoomListProblem::EmptyName:
        text = QStringLiteral("房间没有名称");
        break;
    case RoomListProblem::NameTooLong:
        text = QStringLiteral("名称“%1”超过 %2 个字").arg(p.detail).arg(MaxNameLength);
        break;
    case RoomListProblem::DuplicateName:
        text = QStringLiteral("房间“%1”重复").arg(p.detail);
        break;
    case RoomListProblem::DuplicateLink:
        text = QStringLiteral("连接 %1 重复").arg(p.detail);
        break;
    }
    return p.line > 0 ? QStringLiteral("第 %1 行：").arg(p.line) + text + QStringLiteral("！")
                      : text + QStringLiteral("！");
}

QString RoomList::userText(const QList<RoomListProblem> &problems)
{
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < MaxListedProblems; ++i)
        lines << userText(problems.at(i));
    if (problems.size() > MaxListedProblems)
        lines << QStringLiteral("还有 %1 行有问题！").arg(problems.size() - MaxListedProblems);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tz58
