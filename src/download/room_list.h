// The rooms of a venue: each a name and the endpoint of its controller. They are kept as a small
// UTF-8 CSV file ("name,link" with a header line), which is also what the venue window imports
// and what "tz58-cli download --targets" reads. Reading is defensive: a bounded size and count,
// quoted fields, and every problem named with its line number.
#pragma once

#include "download/download_endpoint.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tz58
{

struct Room {
    QString name;
    DownloadEndpoint endpoint;
};

struct RoomListProblem {
    enum Kind {
        None,
        TooLarge,      // the file is larger than MaxFileBytes
        NotUtf8,       // the bytes are not UTF-8 text
        OpenQuote,     // a quoted field that never ends
        TooManyRooms,  // more than MaxRooms
        NoLink,        // a line with a name and no link
        BadLink,       // a link that is neither HOST[:PORT] nor a serial port
        EmptyName,     // a line with a link and no name
        NameTooLong,   // a name longer than MaxNameLength
        DuplicateName, // a name given twice
        DuplicateLink, // one controller given twice
        Unreadable,    // the file could not be read
    };
    Kind kind = None;
    int line = 0;   // 1-based line of the file (0 for the whole file)
    QString detail; // the offending text
};

struct RoomListRead {
    QList<Room> rooms;
    // The first problem, and every problem in the order of the file's lines.
    RoomListProblem problem;
    QList<RoomListProblem> problems;
    bool ok() const { return problem.kind == RoomListProblem::None; }
};

class RoomList
{
public:
    static constexpr qint64 MaxFileBytes = qint64(1024) * 1024;
    static constexpr int MaxRooms = 1000;
    static constexpr int MaxNameLength = 64;
    static constexpr auto FileName = "rooms.csv";

    // Reads CSV text: a UTF-8 byte-order mark is skipped, lines end in LF or CRLF, fields are
    // separated by commas and may be quoted ("" inside stands for one quote). The first line is
    // a header when its first field is "name", "room", "名称" or "房间". Empty lines are skipped;
    // columns after the second are ignored. Every bad line is named, so that one look at the
    // message is enough to mend the file; a quote that never ends hides the lines after it.
    static RoomListRead parse(const QByteArray &bytes);
    // Reads a file; a missing file is an empty list.
    static RoomListRead readFile(const QString &path);
    // The CSV text that parse() reads back, with a header line.
    static QByteArray toCsv(const QList<Room> &rooms);
    // Writes through a temporary file; false when the file could not be written.
    static bool writeFile(const QString &path, const QList<Room> &rooms);

    // How many problems of a read a message lists one by one; the rest are counted.
    static constexpr int MaxListedProblems = 10;

    // Checks one room against the others (name and link given, unique, name short enough);
    // the line of the problem is 0.
    static RoomListProblem check(const Room &room, const QList<Room> &others);
};

// One CSV field, quoted when it holds a comma, a quote, a line break or outer spaces.
QString csvField(const QString &text);

} // namespace tz58
