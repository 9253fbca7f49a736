// Tests of set.ini: the line rules of reading and writing, the start-up defaults, the byte forms
// (GBK/GB18030 and UTF-8), large and failing files, and where the file lives.
#include "platform/legacy_text.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "settings/settings_text.h"

#include "../support/file_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <utility>
#include <vector>

using namespace tz58;
using namespace tz58::testing;

namespace
{

// GBK bytes of the keys, as the old tool wrote them (independent of the code under test).
const QByteArray GbVersion("\xB0\xE6\xB1\xBE");                                          // 版本
const QByteArray GbSerial("\xB4\xAE\xBF\xDA");                                           // 串口
const QByteArray GbChinese("\xD6\xD0\xCE\xC4");                                          // 中文
const QByteArray GbFullSync("\xC1\xAA\xB6\xAF\xCA\xC7\xCD\xEA\xC8\xAB\xCD\xAC\xB2\xBD"); // 联动是完全同步

QByteArray gb(const QString &text)
{
    // The system's converter; its bytes are pinned by the GBK constants above and by
    // bytesAsTheOldToolWroteThem().
    return platform::Gb18030Codec().encode(text);
}

// A set.ini of the current version as an installer might place it beside the program.
const QByteArray Preset = gb("版本=20160427\r\nIP=10.1.2.3\r\n直接测试=47\r\n");

} // namespace

// path(dir) gives set.ini inside a fresh temporary folder, so each test starts with no file and
// leaves nothing behind.
class TestSettingsFile : public QObject
{
    Q_OBJECT

    QString path(const QTemporaryDir &dir) const { return dir.filePath(QStringLiteral("set.ini")); }

private slots:
    // Reading a missing file gives an empty string and must not create the file. The first write
    // creates it, with the key in GBK bytes and a CR LF ending.
    void missingFile()
    {
        QTemporaryDir dir;
        const QString file = path(dir);
        QCOMPARE(Fun_ReadSetting(file, QStringLiteral("串口")), QString());
        QVERIFY(!QFileInfo::exists(file));

        QVERIFY(Fun_WriteSetting(file, QStringLiteral("串口"), QStringLiteral("5")));
        QCOMPARE(readAll(file), GbSerial + "=5\r\n");
        QCOMPARE(Fun_ReadSetting(file, QStringLiteral("串口")), QStringLiteral("5"));
    }

    // A line matches only when it starts with the exact key directly followed by "=", case
    // sensitive. Its value is everything after that first "=", trailing blanks and further "="
    // included. The last matching line wins, even when its value is empty. LF, CR and CR LF each
    // end a line, and a last line without a break still counts.
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last of two wins") << GbSerial + "=3\r\n" + GbSerial + "=4\r\n"
                                          << "串口"
                                          << "4";
        QTest::newRow("empty last wins") << QByteArray("IP=1.2.3.4\r\nIP=\r\n") << "IP"
                                         << "";
        QTest::newRow("trailing blank kept") << gb("直接测试=47 \r\n") << "直接测试"
                                             << "47 ";
        QTest::newRow("further = kept") << QByteArray("k=a=b==\r\n") << "k"
                                        << "a=b==";
        QTest::newRow("empty value") << QByteArray("IP=\r\n") << "IP"
                                     << "";
        QTest::newRow("blank before =") << QByteArray("IP =10.0.0.1\r\n") << "IP"
                                        << "";
        QTest::newRow("longer key") << QByteArray("IPX=10.0.0.1\r\n") << "IP"
                                    << "";
        QTest::newRow("case differs") << QByteArray("ip=10.0.0.1\r\n") << "IP"
                                      << "";
        QTest::newRow("key inside line") << QByteArray("xIP=1\r\n") << "IP"
                                         << "";
        QTest::newRow("key without =") << QByteArray("IP\r\n") << "IP"
                                       << "";
        QTest::newRow("LF endings") << QByteArray("a=1\nIP=5\nb=2\n") << "IP"
                                    << "5";
        QTest::newRow("CR endings") << QByteArray("a=1\rIP=5\rb=2\r") << "IP"
                                    << "5";
        QTest::newRow("no final break") << QByteArray("a=1\r\nIP=7") << "IP"
                                        << "7";
        QTest::newRow("CR LF not in value") << QByteArray("IP=7\r\n\r\n") << "IP"
                                            << "7";
        // GBK files are read through the byte constants above, and plain UTF-8 files are read too,
        // with or without a byte-order mark at the very start.
        QTest::newRow("GBK key") << GbVersion + "=20160427\r\n"
                                 << "版本"
                                 << "20160427";
        QTest::newRow("GBK value") << GbSerial + "=" + GbChinese + "\r\n"
                                   << "串口"
                                   << "中文";
        QTest::newRow("UTF-8 file") << QStringLiteral("版本=中文\r\n").toUtf8() << "版本"
                                    << "中文";
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + QStringLiteral("版本=1\n").toUtf8() << "版本"
                                        << "1";
        // The byte-order mark opening the third line is not skipped there, so that line is no "k"
        // line and the earlier value "2" stands.
        QTest::newRow("byte-order mark starting a later line")
            << QByteArray("IP=\xC3\xA9\r\nk=2\r\n\xEF\xBB\xBFk=1\r\n") << "k"
            << "2";
        // The key's bytes follow other text, so the line does not start with the key and the read
        // is empty.
        QTest::newRow("not a line start") << GbChinese + GbVersion + "=1\r\n"
                                          << "版本"
                                          << "";
    }
    // Reads the file and also runs decodeSettingBytes and readSettingFromText on the same bytes in
    // memory; both must give the expected value, so they follow one set of line rules.
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(writeAll(path(dir), content));
        const QString value = Fun_ReadSetting(path(dir), key);
        QCOMPARE(value, expected);
        QCOMPARE(readSettingFromText(decodeSettingBytes(content), key), expected);
    }

    // Each row gives the file bytes before the write, the key and value, and the exact bytes
    // after. Every line holding the key is rewritten and a missing key is appended. All line
    // endings become CR LF. A file without a final break gets one before the new line.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("replaces every match") << GbSerial + "=3\r\nx=1\r\n" + GbSerial + "=4\r\n"
                                              << "串口"
                                              << "5" << GbSerial + "=5\r\nx=1\r\n" + GbSerial + "=5\r\n";
        QTest::newRow("appends when missing") << QByteArray("a=1\r\n") << "b"
                                              << "2" << QByteArray("a=1\r\nb=2\r\n");
        QTest::newRow("appends after unended line") << QByteArray("a=1") << "b"
                                                    << "2" << QByteArray("a=1\r\nb=2\r\n");
        QTest::newRow("empty file") << QByteArray() << "k"
                                    << "v" << QByteArray("k=v\r\n");
        // Empty lines keep their places; only the "a" line changes.
        QTest::newRow("empty lines stay in place") << QByteArray("\r\na=1\r\n\r\n\r\nc=3\r\n") << "a"
                                                   << "9" << QByteArray("\r\na=9\r\n\r\n\r\nc=3\r\n");
        QTest::newRow("LF and CR become CR LF") << QByteArray("a=1\nb=2\rc=3") << "b"
                                                << "2" << QByteArray("a=1\r\nb=2\r\nc=3\r\n");
        // Lines only near the key ("IP =", "IPX=", "ip=") are no matches, so none of them is
        // replaced and IP=4 is appended.
        QTest::newRow("near keys untouched") << QByteArray("IP =1\r\nIPX=2\r\nip=3\r\n") << "IP"
                                             << "4" << QByteArray("IP =1\r\nIPX=2\r\nip=3\r\nIP=4\r\n");
        QTest::newRow("empty value") << QByteArray("IP=1\r\n") << "IP"
                                     << "" << QByteArray("IP=\r\n");
        QTest::newRow("GBK lines kept as GBK")
            << GbFullSync + "=1\r\n" + GbVersion + "=1\r\n"
            << "版本"
            << "中文" << GbFullSync + "=1\r\n" + GbVersion + "=" + GbChinese + "\r\n";
        // A file that reads as UTF-8 gets its written lines in UTF-8. An all-ASCII file, next row,
        // gets GBK lines instead.
        QTest::newRow("UTF-8 file stays UTF-8") << QStringLiteral("版本=中文\n").toUtf8() << "串口"
                                                << "2" << QStringLiteral("版本=中文\r\n串口=2\r\n").toUtf8();
        QTest::newRow("ASCII file gets GBK lines") << QByteArray("IP=1\r\n") << "版本"
                                                   << "1"
                                                   << "IP=1\r\n" + GbVersion + "=1\r\n";
        // The euro sign and the emoji have no GBK form, so they are written in GB18030's two-byte
        // and four-byte forms and read back as the same string.
        QTest::newRow("character beyond GBK survives")
            << QByteArray() << "k" << QStringLiteral("€😀") << QByteArray("k=\xA2\xE3\x94\x39\xFC\x36\r\n");
        // Every line but the ones written comes back byte for byte, also where its bytes are no
        // valid GB18030 or UTF-8; the lines written take the encoding the file is read in.
        const QByteArray utf8Remark = QStringLiteral("备注=中文说明").toUtf8();
        // The "x" line's bytes decode in no encoding used here, yet it comes back unchanged while
        // the "串口" line after it is rewritten.
        QTest::newRow("bytes GB18030 cannot decode")
            << GbVersion + "=1\r\nx=\xFF\x80\r\n" + GbSerial + "=3\r\n"
            << "串口"
            << "5" << GbVersion + "=1\r\nx=\xFF\x80\r\n" + GbSerial + "=5\r\n";
        QTest::newRow("UTF-8 line in a GBK file")
            << GbFullSync + "=1\r\n" + utf8Remark + "\r\n" + GbVersion + "=1\r\n"
            << "版本"
            << "20160427" << GbFullSync + "=1\r\n" + utf8Remark + "\r\n" + GbVersion + "=20160427\r\n";
        QTest::newRow("UTF-8 line appended to")
            << GbChinese + "=1\r\n" + utf8Remark + "\r\n"
            << "IP"
            << "10.0.0.2" << GbChinese + "=1\r\n" + utf8Remark + "\r\nIP=10.0.0.2\r\n";
        // Each line ends in a lead byte with no trail byte; the breaks after them still end those
        // lines, the lines stay byte for byte, and only the IP line is rewritten.
        QTest::newRow("sequence cut at the line end") << QByteArray("a=\xB0\r\nb=\xD6\nIP=1\n") << "IP"
                                                      << "2" << QByteArray("a=\xB0\r\nb=\xD6\r\nIP=2\r\n");
        // The stray byte before each "IP" means neither line starts with the key, so both stay and
        // IP=3 is appended.
        QTest::newRow("stray bytes before a key") << QByteArray("\x81IP=1\r\n\xFFIP=2\r\n") << "IP"
                                                  << "3" << QByteArray("\x81IP=1\r\n\xFFIP=2\r\nIP=3\r\n");
        // The explicit length 13 keeps the NUL byte and the bytes after it inside the QByteArray;
        // they pass through the write unchanged.
        QTest::newRow("NUL and control bytes") << QByteArray("a=\x00\x01\x7F\r\nIP=1\r\n", 13) << "IP"
                                               << "2" << QByteArray("a=\x00\x01\x7F\r\nIP=2\r\n", 13);
        QTest::newRow("UTF-8 file with byte-order mark")
            << "\xEF\xBB\xBF" + QStringLiteral("版本=1\r\n备注=中文\r\n").toUtf8() << "版本"
            << "2"
            << "\xEF\xBB\xBF" + QStringLiteral("版本=2\r\n备注=中文\r\n").toUtf8();
        // The byte-order mark stays at the start of the file, and the lines of this file stay GBK.
        QTest::newRow("byte-order mark in a GBK file")
            << "\xEF\xBB\xBF" + GbVersion + "=1\r\n" + GbChinese + "=2\r\n"
            << "中文"
            << "3"
            << "\xEF\xBB\xBF" + GbVersion + "=1\r\n" + GbChinese + "=3\r\n";
    }
    // Besides the exact bytes, reading the key back must give the value written, so writing and
    // reading agree on every row.
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        QVERIFY(writeAll(path(dir), before));
        QVERIFY(Fun_WriteSetting(path(dir), key, value));
        QCOMPARE(readAll(path(dir)), after);
        QCOMPARE(Fun_ReadSetting(path(dir), key), value);
    }

    // Several keys in one write leave the file that one write per key, in the same order, leaves;
    // one read gives each key's value as a read of its own does.
    void severalKeysAtOnce_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<QStringList>("pairs"); // key, value, key, value, ...
        // With no file, both keys are appended in the order given.
        QTest::newRow("missing file")
            << QByteArray() << QStringList{"最近文件1", "/a.TZ58", "最近文件2", "/b"};
        QTest::newRow("GBK file, keys replaced and appended")
            << GbVersion + "=1\r\nx=\xFF\x80\r\n" + GbSerial + "=3\r\n" + GbSerial + "=4\r\n"
            << QStringList{"串口", "5", "最近文件1", "/演出/一.TZ58", "版本", "2"};
        QTest::newRow("UTF-8 file stays UTF-8")
            << QStringLiteral("版本=中文\n").toUtf8() << QStringList{"串口", "2", "IP", "10.0.0.2"};
        // Key "a" appears twice; as with two single writes, the file ends with a=3, and "b" gets
        // an empty value.
        QTest::newRow("same key twice, the last wins")
            << QByteArray("a=1\r\n") << QStringList{"a", "2", "b", "", "a", "3"};
    }
    // Takes pairs two at a time, so an odd last entry is dropped. once.ini gets one writeSettings
    // call, and single.ini gets one Fun_WriteSetting per pair in the same order. The two files
    // must end byte for byte equal.
    void severalKeysAtOnce()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, pairs);
        QTemporaryDir dir;
        const QString once = dir.filePath(QStringLiteral("once.ini"));
        const QString single = dir.filePath(QStringLiteral("single.ini"));
        std::vector<std::pair<QString, QString>> changes;
        QStringList keys;
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            changes.emplace_back(pairs.at(i), pairs.at(i + 1));
            keys << pairs.at(i);
        }
        // An empty row means no file at all, so neither file exists before the writes.
        if (!before.isEmpty()) {
            QVERIFY(writeAll(once, before));
            QVERIFY(writeAll(single, before));
        }
        QVERIFY(writeSettings(once, changes));
        for (const auto &[key, value] : changes)
            QVERIFY(Fun_WriteSetting(single, key, value));
        QCOMPARE(readAll(once), readAll(single));

        QStringList expected;
        for (const QString &key : keys)
            expected << Fun_ReadSetting(single, key);
        // readSettings must give the same list as one read per key. On a missing file it must give
        // one empty string for each key asked.
        QCOMPARE(readSettings(once, keys), expected);
        QCOMPARE(readSettings(dir.filePath(QStringLiteral("none.ini")), keys),
                 QStringList(keys.size(), QString()));
    }

    // With no file, the start-up check writes the version line and then each default in this
    // order, all in GBK with CR LF endings.
    void startupCheckOnMissingFile()
    {
        QTemporaryDir dir;
        QVERIFY(fun_检测load文件(path(dir), QString::fromUtf8(SettingsVersion)));
        QCOMPARE(readAll(path(dir)),
                 GbVersion + "=20160427\r\n" + GbSerial + "=1\r\n" +
                     gb("波特率=9600\r\nIP=192.168.1.219\r\n端口=3219\r\n直接测试=8\r\n"));
    }

    // The whole file a fresh start and a few stored settings leave, as literal bytes: Linux (ICU)
    // and Windows (code page 54936, or GBK with GB18030's rules under Wine) must both write
    // exactly these, GBK for the old tool's characters, GB18030's euro and its four-byte form of
    // a character beyond the first plane.
    void bytesAsTheOldToolWroteThem()
    {
        QTemporaryDir dir;
        QVERIFY(fun_检测load文件(path(dir), QString::fromUtf8(SettingsVersion)));
        QVERIFY(Fun_WriteSetting(path(dir), QStringLiteral("串口"), QStringLiteral("7")));
        QVERIFY(
            Fun_WriteSetting(path(dir), QStringLiteral("最近文件1"), QStringLiteral("D:/演出/大厅€😀.TZ58")));
        const QByteArray expected =
            QByteArray::fromHex("b0e6b1be3d32303136303432370d0a"       // 版本=20160427
                                "b4aebfda3d370d0a"                     // 串口=7
                                "b2a8ccd8c2ca3d393630300d0a"           // 波特率=9600
                                "49503d3139322e3136382e312e3231390d0a" // IP=192.168.1.219
                                "b6cbbfda3d333231390d0a"               // 端口=3219
                                "d6b1bdd3b2e2cad43d380d0a"             // 直接测试=8
                                "d7eebdfccec4bcfe313d443a2f"           // 最近文件1=D:/
                                "d1ddb3f62f"                           // 演出/
                                "b4f3ccfc"                             // 大厅
                                "a2e3"                                 // €
                                "9439fc36"                             // 😀
                                "2e545a35380d0a");                     // .TZ58
        // Compared as spaced hex, so a failure shows which byte differs; the read then gives the
        // whole path back, euro and emoji included.
        QCOMPARE(readAll(path(dir)).toHex(' '), expected.toHex(' '));
        QCOMPARE(Fun_ReadSetting(path(dir), QStringLiteral("最近文件1")),
                 QStringLiteral("D:/演出/大厅€😀.TZ58"));
    }

    // A file of another version gets the version passed in. The default keys already there, IP and
    // 直接测试, are reset to their defaults in place. Other lines and the empty line stay, and the
    // defaults not yet in the file are appended in default order.
    void startupCheckOnOtherVersion()
    {
        QTemporaryDir dir;
        const QByteArray before = gb("联动是完全同步=1\r\n版本=20150101\r\nIP=10.0.0.9\r\n\r\n"
                                     "直接测试=47\r\n其他=x\r\n");
        QVERIFY(writeAll(path(dir), before));
        QVERIFY(fun_检测load文件(path(dir), QStringLiteral("20160427")));
        QCOMPARE(readAll(path(dir)), gb("联动是完全同步=1\r\n版本=20160427\r\nIP=192.168.1.219\r\n\r\n"
                                        "直接测试=8\r\n其他=x\r\n串口=1\r\n波特率=9600\r\n端口=3219\r\n"));
    }

    // With the same version nothing is rewritten, not even the LF endings, so the bytes stay
    // exactly as they were.
    void startupCheckOnSameVersionChangesNothing()
    {
        QTemporaryDir dir;
        const QByteArray before = GbVersion + "=20160427\nIP=10.0.0.9\n";
        QVERIFY(writeAll(path(dir), before));
        QVERIFY(fun_检测load文件(path(dir), QStringLiteral("20160427")));
        QCOMPARE(readAll(path(dir)), before);
    }

    // 100000 lines make a large file. One line is rewritten and one line is appended, and the rest
    // must come back unchanged.
    void manyLinesRoundTrip()
    {
        QTemporaryDir dir;
        QByteArray before;
        for (int i = 0; i < 100000; ++i)
            before += "k" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
        QVERIFY(writeAll(path(dir), before));
        QVERIFY(Fun_WriteSetting(path(dir), QStringLiteral("k50000"), QStringLiteral("x")));
        QVERIFY(Fun_WriteSetting(path(dir), QStringLiteral("new"), QStringLiteral("y")));

        QByteArray expected = before;
        // Includes the CR LF on both sides, so only the exact k50000 line is replaced.
        expected.replace("\r\nk50000=350000\r\n", "\r\nk50000=x\r\n");
        expected += "new=y\r\n";
        QCOMPARE(readAll(path(dir)), expected);
        // k99999 is the last line, with a value of 99999 * 7 = 699993.
        QCOMPARE(Fun_ReadSetting(path(dir), QStringLiteral("k99999")), QStringLiteral("699993"));
        QCOMPARE(Fun_ReadSetting(path(dir), QStringLiteral("new")), QStringLiteral("y"));
    }

    // The file is one line longer than MaxSettingsFileSize, so it is refused. The read gives
    // empty, the write fails, each logs a warning matching "not read", and the file keeps its
    // bytes.
    void oversizedFileIsLeftAlone()
    {
        QTemporaryDir dir;
        QByteArray before = "IP=1\r\n";
        before += QByteArray(MaxSettingsFileSize, 'x');
        QVERIFY(writeAll(path(dir), before));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not read"));
        QCOMPARE(Fun_ReadSetting(path(dir), QStringLiteral("IP")), QString());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not read"));
        QVERIFY(!Fun_WriteSetting(path(dir), QStringLiteral("IP"), QStringLiteral("2")));
        QCOMPARE(readAll(path(dir)), before);
    }

    // Under a process file-size cap of 4 bytes, a write and the start-up check both fail. set.ini
    // then keeps its old bytes, and no other file is left in the folder.
    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QByteArray before = "a=1\r\nb=2\r\n";
        QVERIFY(writeAll(path(dir), before));
        if (HasFileSizeLimit) {
            FileSizeLimit limit(4);
            QVERIFY(limit.ok());
            QVERIFY(!Fun_WriteSetting(path(dir), QStringLiteral("a"), QStringLiteral("a long value")));
            QVERIFY(!fun_检测load文件(path(dir), QStringLiteral("20160427")));
        }
        QCOMPARE(readAll(path(dir)), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("set.ini")});

        // The parent folder does not exist, so the write fails and creates nothing.
        const QString nowhere = dir.filePath(QStringLiteral("missing/set.ini"));
        QVERIFY(!Fun_WriteSetting(nowhere, QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY(!QFileInfo::exists(nowhere));
    }

    // A folder named set.ini reads as empty and cannot be written, and it is still a folder
    // afterwards.
    void notARegularFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("set.ini")));
        QCOMPARE(Fun_ReadSetting(path(dir), QStringLiteral("IP")), QString());
        QVERIFY(!Fun_WriteSetting(path(dir), QStringLiteral("IP"), QStringLiteral("1")));
        QVERIFY(QFileInfo(path(dir)).isDir());
    }

    // A line reads the same before and after another key is written, also where its bytes are
    // no valid text.
    void otherKeysReadTheSameAfterAWrite_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("other");
        // Each row leaves the "k" value ending in bytes that form no full character. The value
        // read first must not be empty, and it must read the same after IP is written.
        QTest::newRow("sequence cut at the end of the file") << QByteArray("IP=1\r\nk=v\x81\x30") << "k";
        QTest::newRow("lead byte before the line end") << QByteArray("k=v\xB0\r\nIP=1") << "k";
    }
    void otherKeysReadTheSameAfterAWrite()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, other);
        QTemporaryDir dir;
        QVERIFY(writeAll(path(dir), before));
        const QString value = Fun_ReadSetting(path(dir), other);
        QVERIFY(!value.isEmpty());
        QVERIFY(Fun_WriteSetting(path(dir), QStringLiteral("IP"), QStringLiteral("2")));
        QCOMPARE(Fun_ReadSetting(path(dir), other), value);
        QCOMPARE(Fun_ReadSetting(path(dir), QStringLiteral("IP")), QStringLiteral("2"));
    }

    // At start-up a file of an older version gets the defaults; lines it cannot decode survive.
    void startupCheckKeepsUndecodableLines()
    {
        QTemporaryDir dir;
        const QByteArray utf8Remark = QStringLiteral("备注=中文").toUtf8();
        // The version line is older. The UTF-8 line and the undecodable "x" line sit between lines
        // that the check rewrites and keeps.
        QVERIFY(writeAll(path(dir), gb("版本=20150101\r\n") + utf8Remark + "\r\nx=\xFF\x80\r\n" +
                                        gb("IP=10.0.0.9\r\n联动是完全同步=1\r\n")));
        QVERIFY(fun_检测load文件(path(dir), QStringLiteral("20160427")));
        // The two odd lines come back byte for byte. IP is reset in place and the missing defaults
        // are appended after the last line.
        QCOMPARE(readAll(path(dir)),
                 gb("版本=20160427\r\n") + utf8Remark + "\r\nx=\xFF\x80\r\n" +
                     gb("IP=192.168.1.219\r\n联动是完全同步=1\r\n串口=1\r\n波特率=9600\r\n"
                        "端口=3219\r\n直接测试=8\r\n"));
    }

    // Each row gives bytes and the lines SettingFileLines yields. CR, LF and CR LF each end one
    // line, LF then CR is two breaks, and a final break adds no empty line. GBK trail bytes are
    // never taken as breaks.
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("one break") << QByteArray("\r\n") << QList<QByteArray>{""};
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("final break closes") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("GBK trail bytes are no breaks")
            << QByteArray("b=\xB0\xE6\nb=\x81\x30\x81\x30")
            << QList<QByteArray>{"b=\xB0\xE6", "b=\x81\x30\x81\x30"};
    }
    void splitLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(SettingFileLines(bytes).lines(), lines);
        // Reading and splitting agree on what a line is.
        QString lastValue;
        // For each line whose decoded text matches key "b", the value is the text after "b=", two
        // characters in. The last such value must equal what readSettingFromText gives for the
        // whole bytes.
        for (const QByteArray &line : lines) {
            const QString text = decodeSettingBytes(line);
            if (settingLineMatches(text, u"b"))
                lastValue = text.mid(2);
        }
        QCOMPARE(readSettingFromText(decodeSettingBytes(bytes), u"b"), lastValue);
    }

    void location_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("writable executable folder") << true;
        QTest::newRow("no usable executable folder") << false;
    }
    // A usable executable folder takes the settings. Otherwise they go to the config folder, which
    // the constructor creates. exe/ports always comes first in the ports folders, and config/ports
    // follows only when the config folder is used.
    void location()
    {
        QFETCH(bool, beside);
        QTemporaryDir dir;
        const QString exe = beside ? dir.path() : dir.filePath(QStringLiteral("not-there"));
        const QString config = dir.filePath(QStringLiteral("config/tz58"));
        const SettingsLocation location(exe, config);
        const QString expectedFolder = beside ? exe : config;
        QCOMPARE(location.folder(), expectedFolder);
        QVERIFY(QFileInfo(expectedFolder).isDir());
        // The config folder exists only when it is chosen, so it is not created needlessly.
        QCOMPARE(QFileInfo::exists(config), !beside);
        QCOMPARE(location.settingsPath(), QDir(expectedFolder).filePath(QStringLiteral("set.ini")));
        QCOMPARE(location.sceneRemarkPath(), QDir(expectedFolder).filePath(QStringLiteral("场景备注.txt")));
        QStringList ports{QDir(exe).filePath(QStringLiteral("ports"))};
        if (!beside)
            ports << QDir(config).filePath(QStringLiteral("ports"));
        QCOMPARE(location.portsFolders(), ports);
    }

    // A program installed among the system's programs keeps its settings in the user's config
    // folder even when it may write beside itself (as root may), so set.ini never lands in
    // /usr/bin; a copy of its own in any other writable folder keeps them beside it.
    void sharedProgramFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("shared");
#ifdef Q_OS_WIN
        const QString windows = qEnvironmentVariable("SystemRoot");
        QTest::newRow("Windows folder") << windows << true;
        QTest::newRow("a folder below it") << windows + QStringLiteral("/system32") << true;
#else
        QTest::newRow("/usr/bin") << QStringLiteral("/usr/bin") << true;
        QTest::newRow("/usr/bin/") << QStringLiteral("/usr/bin/") << true;
        QTest::newRow("/usr/local/bin") << QStringLiteral("/usr/local/bin") << true;
        QTest::newRow("/usr/lib") << QStringLiteral("/usr/lib") << false;
#endif
        QTest::newRow("temporary folder") << QString() << false;
        QTest::newRow("missing folder") << QStringLiteral("/no/such/folder") << false;
    }
    // An empty row stands for the fresh temporary folder. A shared folder this user may write to,
    // as root may, must still lead to the config folder when the location uses
    // isOwnWritableFolder.
    void sharedProgramFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, shared);
        QTemporaryDir dir;
        if (folder.isEmpty())
            folder = dir.path();
        QCOMPARE(SettingsLocation::isSharedProgramFolder(folder), shared);
        if (shared && SettingsLocation::isWritableFolder(folder)) {
            const QString config = dir.filePath(QStringLiteral("config"));
            const SettingsLocation location(folder, config, SettingsLocation::isOwnWritableFolder);
            QCOMPARE(location.folder(), config);
        }
        // The temporary folder counts as a writable folder of the program's own.
        if (!shared && folder == dir.path())
            QVERIFY(SettingsLocation::isOwnWritableFolder(folder));
    }

    // A program in a folder it may not write to, with a set.ini placed beside it: that file's
    // settings count, and what the tool writes goes to a copy in the config folder, also over
    // defaults an earlier start left there.
    void settingsBesideReadOnlyProgram_data()
    {
        QTest::addColumn<bool>("earlierDefaults");
        QTest::newRow("first start") << false;
        QTest::newRow("defaults of an earlier start in the config folder") << true;
    }
    void settingsBesideReadOnlyProgram()
    {
        QFETCH(bool, earlierDefaults);
        QTemporaryDir dir;
        const QString exe = dir.filePath(QStringLiteral("bin"));
        const QString config = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(exe));
        const QString programFile = QDir(exe).filePath(QStringLiteral("set.ini"));
        const QString configFile = QDir(config).filePath(QStringLiteral("set.ini"));
        QVERIFY(writeAll(programFile, Preset));
        if (earlierDefaults) {
            QVERIFY(QDir().mkpath(config));
            QVERIFY(fun_检测load文件(configFile, QStringLiteral("20160427")));
        }
        QStringList asked;
        // The check records each folder it is asked about and always refuses write access. Only
        // the executable folder may be asked.
        const SettingsLocation location(exe, config, [&](const QString &folder) {
            asked << folder;
            return false;
        });
        QCOMPARE(asked, QStringList{exe});
        QCOMPARE(location.settingsPath(), configFile);
        QCOMPARE(location.folder(), config);
        // The preset beside the program is copied into config, replacing defaults an earlier start
        // left. The start-up check of the same version then changes nothing.
        QCOMPARE(readAll(configFile), Preset);
        QVERIFY(fun_检测load文件(location.settingsPath(), QStringLiteral("20160427")));
        QCOMPARE(Fun_ReadSetting(location.settingsPath(), QStringLiteral("IP")), QStringLiteral("10.1.2.3"));
        QCOMPARE(Fun_ReadSetting(location.settingsPath(), QStringLiteral("直接测试")), QStringLiteral("47"));
        QVERIFY(Fun_WriteSetting(location.settingsPath(), QStringLiteral("串口"), QStringLiteral("7")));
        // Writes go only to the copy, so the program's own set.ini keeps the preset bytes.
        QCOMPARE(readAll(configFile), Preset + GbSerial + "=7\r\n");
        QCOMPARE(readAll(programFile), Preset);
        QCOMPARE(location.portsFolders(), (QStringList{QDir(exe).filePath(QStringLiteral("ports")),
                                                       QDir(config).filePath(QStringLiteral("ports"))}));
    }

    // When no copy can be made, the program's set.ini is still read.
    void settingsBesideReadOnlyProgramWithoutConfigFolder()
    {
        QTemporaryDir dir;
        const QString exe = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(exe));
        const QString programFile = QDir(exe).filePath(QStringLiteral("set.ini"));
        QVERIFY(writeAll(programFile, Preset));
        const QString notAFolder = dir.filePath(QStringLiteral("config"));
        QVERIFY(writeAll(notAFolder, "x"));
        // The config path is a file, so no copy can be made. A warning matching "cannot be copied"
        // is expected, settingsPath stays the program's file, and only exe/ports is listed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be copied"));
        const SettingsLocation location(exe, notAFolder, [](const QString &) { return false; });
        QCOMPARE(location.settingsPath(), programFile);
        QCOMPARE(Fun_ReadSetting(location.settingsPath(), QStringLiteral("IP")), QStringLiteral("10.1.2.3"));
        QCOMPARE(location.portsFolders(), QStringList{QDir(exe).filePath(QStringLiteral("ports"))});
    }

    // The same with real folder permissions and the program's own check of them.
    void settingsBesideReadOnlyProgramWithRealPermissions()
    {
        QTemporaryDir dir;
        const QString exe = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(exe));
        const QString programFile = QDir(exe).filePath(QStringLiteral("set.ini"));
        QVERIFY(writeAll(programFile, Preset));
        PermissionsBind bind(dir.path());
        // Skips when folder permissions would not stop this process, since the rest relies on a
        // folder that refuses new files.
        if (!bind.ok())
            QSKIP("cannot run as a user whom permissions stop");
        ReadOnlyFolder locked(exe);
        QVERIFY(locked.ok());
        QVERIFY(!locked.takesNewFiles());

        // Built with the default write check, so the real permissions decide and the writes must
        // land outside the locked folder.
        const SettingsLocation location(exe, dir.filePath(QStringLiteral("config")));
        QVERIFY(fun_检测load文件(location.settingsPath(), QStringLiteral("20160427")));
        QCOMPARE(Fun_ReadSetting(location.settingsPath(), QStringLiteral("IP")), QStringLiteral("10.1.2.3"));
        QVERIFY(Fun_WriteSetting(location.settingsPath(), QStringLiteral("串口"), QStringLiteral("7")));
        QCOMPARE(Fun_ReadSetting(location.settingsPath(), QStringLiteral("串口")), QStringLiteral("7"));
        QCOMPARE(readAll(programFile), Preset);
    }

    void locationFallsBackWhenExecutableFolderIsAFile()
    {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        QVERIFY(writeAll(notAFolder, "x"));
        const QString config = dir.filePath(QStringLiteral("config"));
        // A file in place of the executable folder is not usable, so the config folder is chosen.
        QCOMPARE(SettingsLocation(notAFolder, config).folder(), config);
    }

    void remarkFileBesideExecutableWins()
    {
        // The settings go to the config folder, but a remark file placed beside the program is used.
        QTemporaryDir dir;
        const QString exe = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(exe));
        const QString remark = QDir(exe).filePath(QStringLiteral("场景备注.txt"));
        QVERIFY(writeAll(remark, gb("1=卡拉\r\n")));
        // Takes write permission from the bin folder so that the location may fall back to config.
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
        const SettingsLocation location(exe, dir.filePath(QStringLiteral("config")));
        // Whether the fallback happened depends on permissions stopping this user. The remark
        // checks run before the skip either way.
        const bool permissionsBind = location.folder() != exe;
        QCOMPARE(location.sceneRemarkPath(), remark);
        QCOMPARE(Fun_ReadSetting(location.sceneRemarkPath(), QStringLiteral("1")), QStringLiteral("卡拉"));
        // Restores write permission so that QTemporaryDir can remove the folder.
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!permissionsBind)
            QSKIP("folder permissions do not stop this user, so the settings stayed beside the program");
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
