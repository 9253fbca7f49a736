// Tests of room lists: CSV with quotes, a header, a byte-order mark and CRLF; every refused file
// named with its line, every bad line listed in order; the written file read back; and the checks of one room
// against others.
#include "app/tool_texts.h"
#include "cli/english_texts.h"
#include "download/room_list.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tz58;

using Kind = RoomListProblem::Kind;
// Needed so the Kind enum can be a QTest data column.
Q_DECLARE_METATYPE(RoomListProblem::Kind)

class TestRoomList : public QObject
{
    Q_OBJECT
private slots:
    void readsRooms_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("links");
        // The byte-order mark is dropped, CRLF ends lines and the header is skipped. A bare host
        // is written with :3219.
        QTest::newRow("header, CRLF and BOM") << QByteArray("\xef\xbb\xbfname,link\r\nA,10.0.0.1\r\nB,3\r\n")
                                              << QStringList{"A", "B"} << QStringList{"10.0.0.1:3219", "3"};
        // A Chinese header is recognised too, and a last line without a newline still counts.
        QTest::newRow("Chinese header, no final newline")
            << QStringLiteral("房间,连接\n大厅,h:5").toUtf8() << QStringList{QStringLiteral("大厅")}
            << QStringList{"h:5"};
        // Without a header, the first line is read as a room.
        QTest::newRow("no header") << QByteArray("A,h:1\nB,h:2\n") << QStringList{"A", "B"}
                                   << QStringList{"h:1", "h:2"};
        // Quoted fields may hold commas, doubled quotes and line breaks.
        QTest::newRow("quoted comma, quote and line break")
            << QByteArray("\"Hall, \"\"east\"\"\",h:1\n\"Two\nlines\",h:2\n")
            << QStringList{"Hall, \"east\"", "Two\nlines"} << QStringList{"h:1", "h:2"};
        // Blank and space-only lines are skipped, fields are trimmed, and columns after the second
        // are ignored.
        QTest::newRow("empty lines and extra columns") << QByteArray("\n A , h:1 , note\n\n  \nB,h:2,x,y\n")
                                                       << QStringList{"A", "B"} << QStringList{"h:1", "h:2"};
        // An empty file is read without a problem and gives no rooms.
        QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{};
    }
    void readsRooms()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, names);
        QFETCH(QStringList, links);
        const RoomListRead read = RoomList::parse(csv);
        // On failure, the message shows the problem text.
        QVERIFY2(read.ok(), qPrintable(english::roomListProblemText(read.problem)));
        QStringList gotNames;
        QStringList gotLinks;
        for (const Room &room : read.rooms) {
            gotNames << room.name;
            gotLinks << room.endpoint.text();
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotLinks, links);
        // What is written reads back the same.
        const RoomListRead again = RoomList::parse(RoomList::toCsv(read.rooms));
        QVERIFY(again.ok());
        QCOMPARE(again.rooms.size(), read.rooms.size());
        for (qsizetype i = 0; i < read.rooms.size(); ++i) {
            QCOMPARE(again.rooms.at(i).name, read.rooms.at(i).name);
            QVERIFY(again.rooms.at(i).endpoint.sameLine(read.rooms.at(i).endpoint));
        }
    }

    void refusesWithLine_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("english");
        // line is the file line of the first problem. english is the expected English text, or
        // empty when only the kind and line are checked.
        QTest::newRow("bad link")
            << QByteArray("name,link\nA,h:1\nB,h:0\n") << Kind::BadLink << 3
            << "line 3: the link \"h:0\" is neither HOST[:PORT] nor a serial port 1..30 or "
               "device path";
        QTest::newRow("no link") << QByteArray("A,h:1\nB\n") << Kind::NoLink << 2
                                 << "line 2: room \"B\" has no link";
        QTest::newRow("no name") << QByteArray("A,h:1\n,h:2\n") << Kind::EmptyName << 2
                                 << "line 2: a room has no name";
        // Names are compared in any case. The problem names the second line and spells the name as
        // given there.
        QTest::newRow("name twice, other case") << QByteArray("Hall,h:1\nhall,h:2\n") << Kind::DuplicateName
                                                << 2 << "line 2: the room \"hall\" is given twice";
        // "h" and "h:3219" are the same line, so the second is a duplicate. The message shows the
        // text form.
        QTest::newRow("controller twice") << QByteArray("A,h\nB,h:3219\n") << Kind::DuplicateLink << 2
                                          << "line 2: the link h:3219 is given twice";
        QTest::newRow("open quote after a quoted line break")
            << QByteArray("\"A\nB\",h:1\nC,h:2\n\"D,h:3\n") << Kind::OpenQuote << 4
            << "line 4: a quoted field is not closed";
        QTest::newRow("name too long")
            << (QByteArray(RoomList::MaxNameLength + 1, 'x') + ",h:1\n") << Kind::NameTooLong << 1 << "";
        QTest::newRow("not UTF-8") << QByteArray("A\xff,h:1\n") << Kind::NotUtf8 << 0
                                   << "the file is not UTF-8 text";
        // One byte over the limit is refused, even though the file holds only empty lines.
        QTest::newRow("too large") << QByteArray(RoomList::MaxFileBytes + 1, '\n') << Kind::TooLarge << 0
                                   << "";
        // Writes MaxRooms + 1 rooms with distinct names and ports, so the only problem is their
        // count, reported at line MaxRooms + 1.
        QByteArray many;
        for (int i = 0; i <= RoomList::MaxRooms; ++i)
            many += "R" + QByteArray::number(i) + ",h:" + QByteArray::number(i + 1) + "\n";
        QTest::newRow("too many rooms") << many << Kind::TooManyRooms << RoomList::MaxRooms + 1 << "";
    }
    void refusesWithLine()
    {
        QFETCH(QByteArray, csv);
        QFETCH(Kind, kind);
        QFETCH(int, line);
        QFETCH(QString, english);
        const RoomListRead read = RoomList::parse(csv);
        QCOMPARE(read.problem.kind, kind);
        QCOMPARE(read.problem.line, line);
        // A refused file gives no rooms at all, not just the ones before the problem.
        QVERIFY(read.rooms.isEmpty());
        if (!english.isEmpty())
            QCOMPARE(english::roomListProblemText(read.problem), english);
        const QString user = roomListProblemText(read.problem);
        QVERIFY(!user.isEmpty());
        // The user's text begins with the line number in its own form.
        if (line > 0)
            QVERIFY2(user.startsWith(QStringLiteral("第 %1 行：").arg(line)), qPrintable(user));
    }

    // Every bad line is named, in the file's order, the lines before an unclosed quote too.
    void namesEveryBadLine_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("user");
        QTest::newRow("bad lines, then a quote that never ends")
            << QByteArray("name,link\nA,h:1\nB,h:0\nC,h:2\na,h:3\nD,h:1\n\"E,h:4\nF,h:5\n")
            << QList<int>{3, 5, 6, 7}
            << QStringLiteral("第 3 行：连接“h:0”不是 地址[:端口] 也不是串口号！\n第 5 行：房间“a”重复！\n"
                              "第 6 行：连接 h:1 重复！\n第 7 行：引号没有结束！");
        QTest::newRow("a line that repeats a bad one is not a duplicate")
            << QByteArray("A,h:0\nA,h:1\n,h:2\n") << QList<int>{1, 3}
            << QStringLiteral("第 1 行：连接“h:0”不是 地址[:端口] 也不是串口号！\n第 3 行：房间没有名称！");
        QByteArray many = "Good,h:1\n";
        QList<int> lines;
        for (int i = 0; i < 13; ++i) {
            many += "R" + QByteArray::number(i) + "\n";
            lines << i + 2;
        }
        QString listed;
        for (int i = 0; i < RoomList::MaxListedProblems; ++i)
            listed += QStringLiteral("第 %1 行：房间“R%2”没有连接！\n").arg(i + 2).arg(i);
        QTest::newRow("more than ten") << many << lines << listed + QStringLiteral("还有 3 行有问题！");
    }
    void namesEveryBadLine()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QList<int>, lines);
        QFETCH(QString, user);
        const RoomListRead read = RoomList::parse(csv);
        QVERIFY(!read.ok());
        QVERIFY(read.rooms.isEmpty());
        QList<int> found;
        for (const RoomListProblem &p : read.problems)
            found << p.line;
        QCOMPARE(found, lines);
        // The single problem is the first of the listed problems.
        QCOMPARE(read.problem.line, lines.first());
        QCOMPARE(roomListProblemsText(read.problems), user);
    }

    // A room list file that does not exist reads as an empty list, not as a problem.
    void filesAreWrittenAndRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(RoomList::FileName));
        const RoomListRead missing = RoomList::readFile(path);
        QVERIFY(missing.ok());
        QVERIFY(missing.rooms.isEmpty());
        const QList<Room> rooms{
            {QStringLiteral("一号厅"), *DownloadEndpoint::parse(QStringLiteral("h:1"))},
            {QStringLiteral("B, back"), *DownloadEndpoint::parse(QStringLiteral("5@9600"))}};
        QVERIFY(RoomList::writeFile(path, rooms));
        const RoomListRead read = RoomList::readFile(path);
        QVERIFY(read.ok());
        QCOMPARE(read.rooms.size(), 2);
        QCOMPARE(read.rooms.at(1).name, QStringLiteral("B, back"));
        QCOMPARE(read.rooms.at(1).endpoint.baud, 9600);
        // Writing into a folder that does not exist fails.
        QVERIFY(!RoomList::writeFile(dir.filePath(QStringLiteral("no/such/folder.csv")), rooms));
    }
};

QTEST_GUILESS_MAIN(TestRoomList)
#include "tst_room_list.moc"
