// Tests of the gating of the four menu entries that need a controller.
#include "app/menu_gate.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tz58;
using Entry = MenuGate::Entry;

namespace
{
const QList<Entry> AllEntries{Entry::ReadShowFile, Entry::SaveShowFile, Entry::Download, Entry::SceneEdit};

bool allEnabled(const MenuGate &gate, bool enabled)
{
    return std::all_of(AllEntries.begin(), AllEntries.end(),
                       [&](Entry e) { return gate.isEnabled(e) == enabled; });
}
} // namespace

class TestMenuGate : public QObject
{
    Q_OBJECT
private slots:
    void directTestUnlocksOnlyOnExactly47_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: no file
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("default 8") << QByteArray("\xD6\xB1\xBD\xD3\xB2\xE2\xCA\xD4=8\r\n") << false;
        QTest::newRow("47 in GBK") << QByteArray("\xD6\xB1\xBD\xD3\xB2\xE2\xCA\xD4=47\r\n") << true;
        QTest::newRow("47 in UTF-8") << QStringLiteral("IP=1\r\n直接测试=47\r\n").toUtf8() << true;
        QTest::newRow("47 and a blank") << QStringLiteral("直接测试=47 \r\n").toUtf8() << false;
        QTest::newRow("blank before =") << QStringLiteral("直接测试 =47\r\n").toUtf8() << false;
        QTest::newRow("last line wins") << QStringLiteral("直接测试=47\r\n直接测试=8\r\n").toUtf8() << false;
        QTest::newRow("empty value") << QStringLiteral("直接测试=\r\n").toUtf8() << false;
    }
    void directTestUnlocksOnlyOnExactly47()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, unlocked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.ini"));
        if (!settings.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        MenuGate gate(path);
        QSignalSpy changed(&gate, &MenuGate::changed);
        bool enable = false;
        gate.fun_开始不能看界面(enable);
        QCOMPARE(enable, unlocked);
        QCOMPARE(gate.unlocked(), unlocked);
        QVERIFY(allEnabled(gate, unlocked));
        QCOMPARE(changed.count(), 1);

        // The handshake reply unlocks them whatever the file says.
        enable = true;
        gate.fun_开始不能看界面(enable);
        QVERIFY(enable);
        QVERIFY(allEnabled(gate, true));
    }

    // Of the gated entries only the download one; the connects are held off too, so the
    // download keeps its link.
    void runningDownloadHoldsOffTheDownloadAndTheConnects()
    {
        QTemporaryDir dir;
        MenuGate gate(dir.filePath(QStringLiteral("set.ini")));
        bool enable = true;
        gate.fun_开始不能看界面(enable);
        QSignalSpy changed(&gate, &MenuGate::changed);
        QVERIFY(gate.connectEnabled());
        gate.setDownloadRunning(true);
        QVERIFY(!gate.connectEnabled());
        QVERIFY(!gate.isEnabled(Entry::Download));
        QVERIFY(gate.isEnabled(Entry::ReadShowFile));
        QVERIFY(gate.isEnabled(Entry::SaveShowFile));
        QVERIFY(gate.isEnabled(Entry::SceneEdit));
        gate.setDownloadRunning(true);
        QCOMPARE(changed.count(), 1);
        gate.setDownloadRunning(false);
        QVERIFY(allEnabled(gate, true));
        QVERIFY(gate.connectEnabled());

        // While locked, a finished download does not enable the entry; the connects, which
        // are what unlocks the entries, do not depend on the lock.
        MenuGate locked(dir.filePath(QStringLiteral("set.ini")));
        enable = false;
        locked.fun_开始不能看界面(enable);
        QVERIFY(locked.connectEnabled());
        locked.setDownloadRunning(true);
        QVERIFY(!locked.connectEnabled());
        locked.setDownloadRunning(false);
        QVERIFY(!locked.isEnabled(Entry::Download));
        QVERIFY(locked.connectEnabled());
    }
};

QTEST_GUILESS_MAIN(TestMenuGate)
#include "tst_menu_gate.moc"
