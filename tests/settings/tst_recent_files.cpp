// Tests of the recent show files kept in set.ini: their order, their limit, taking one out, the
// last folder, and that the tool's other settings stay as they were, byte for byte.
#include "platform/legacy_text.h"
#include "settings/recent_files.h"
#include "settings/settings_file.h"

#include "../support/file_test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tz58;
using namespace tz58::testing;

namespace
{

// Builds each path under /shows with the .TZ58 ending, so test rows list only bare names; e.g.
// {"a", "b"} gives "/shows/a.TZ58" and "/shows/b.TZ58".
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QStringLiteral("/shows/") + QString::fromUtf8(name) + QStringLiteral(".TZ58");
    return result;
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs the paths added, in that order, with the list expected afterwards. Adding a
    // path already listed moves it to the front instead of listing it twice. Only eight paths are
    // kept, so of ten added the two oldest, "1" and "2", are gone.
    void keepsTheNewestFirst_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("in order") << names({"a", "b", "c"}) << names({"c", "b", "a"});
        QTest::newRow("again moves up") << names({"a", "b", "c", "a"}) << names({"a", "c", "b"});
        QTest::newRow("newest again") << names({"a", "b", "b"}) << names({"b", "a"});
        QTest::newRow("the oldest beyond eight drop out")
            << names({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
            << names({"10", "9", "8", "7", "6", "5", "4", "3"});
        // An empty path and paths holding LF or CR are added but never stored, so only "/a.TZ58"
        // remains.
        QTest::newRow("empty and line breaks are not kept")
            << QStringList{QStringLiteral("/a.TZ58"), QString(), QStringLiteral("/b\n.TZ58"),
                           QStringLiteral("/c\r.TZ58")}
            << QStringList{QStringLiteral("/a.TZ58")};
        QTest::newRow("Chinese names") << names({"三楼会议室", "大厅"}) << names({"大厅", "三楼会议室"});
    }
    void keepsTheNewestFirst()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("set.ini"));
        {
            // Scoped so this object is gone before a second RecentFiles reads the same set.ini,
            // which shows the list is in the file and not only in memory.
            RecentFiles recent(settings);
            for (const QString &path : added)
                recent.add(path);
        }
        // A new run reads the same list.
        QCOMPARE(RecentFiles(settings).paths(), expected);
    }

    // Removing a listed path keeps the others in their order. Removing an unlisted path changes
    // nothing. A later add still goes to the front.
    void removeTakesOneOut()
    {
        QTemporaryDir dir;
        RecentFiles recent(dir.filePath(QStringLiteral("set.ini")));
        for (const QString &path : names({"a", "b", "c", "d"}))
            recent.add(path);
        recent.remove(names({"c"}).first());
        QCOMPARE(recent.paths(), names({"d", "b", "a"}));
        recent.remove(names({"not listed"}).first());
        QCOMPARE(recent.paths(), names({"d", "b", "a"}));
        recent.add(names({"e"}).first());
        QCOMPARE(recent.paths(), names({"e", "d", "b", "a"}));
    }

    // There is no file at first, so lastFolder starts empty. Every step uses a fresh RecentFiles
    // over the same file, so each value must come from disk. A folder holding a line break is
    // refused and the earlier folder stays.
    void lastFolderComesBack()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("set.ini"));
        QVERIFY(RecentFiles(settings).lastFolder().isEmpty());
        RecentFiles(settings).setLastFolder(QStringLiteral("/home/装灯/演出"));
        QCOMPARE(RecentFiles(settings).lastFolder(), QStringLiteral("/home/装灯/演出"));
        RecentFiles(settings).setLastFolder(QStringLiteral("/bad\nfolder"));
        QCOMPARE(RecentFiles(settings).lastFolder(), QStringLiteral("/home/装灯/演出"));
    }

    // set.ini is first filled with GB18030 bytes of other keys. After adds, a setLastFolder and a
    // remove, the file must still begin with exactly those bytes, so recent-file lines go only
    // after them, and the other keys still read back.
    void otherSettingsStayAsTheyWere()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("set.ini"));
        const QByteArray before = QByteArray(platform::Gb18030Codec().encode(
            QStringLiteral("版本=20160427\r\n串口=3\r\n直接测试=8\r\n联动是完全同步=1\r\n")));
        QVERIFY(writeAll(settings, before));
        RecentFiles recent(settings);
        for (const QString &path : names({"a", "b"}))
            recent.add(path);
        recent.setLastFolder(QStringLiteral("/shows"));
        recent.remove(names({"a"}).first());
        const QByteArray after = readAll(settings);
        // On failure the message shows the whole file's bytes.
        QVERIFY2(after.startsWith(before), after.constData());
        QCOMPARE(Fun_ReadSetting(settings, QStringLiteral("串口")), QStringLiteral("3"));
        QCOMPARE(Fun_ReadSetting(settings, QStringLiteral("直接测试")), QStringLiteral("8"));
    }
};

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
