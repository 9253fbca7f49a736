// Tests of finding out beforehand whether a file can be written: nothing is created or changed
// by the check, and a folder that does not exist or a path that is a folder is named.
#include "common/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tz58;

class TestFileIo : public QObject
{
    Q_OBJECT
private slots:
    void writeProblemIsFoundWithoutChangingAnything_data()
    {
        QTest::addColumn<QString>("name"); // inside a fresh folder
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("writable");
        QTest::newRow("new file") << "report.csv" << false << true;
        QTest::newRow("existing file") << "report.csv" << true << true;
        QTest::newRow("folder that does not exist") << "missing/report.csv" << false << false;
        QTest::newRow("a folder") << "folder" << false << false;
    }
    void writeProblemIsFoundWithoutChangingAnything()
    {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        QFETCH(bool, writable);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = dir.filePath(name);
        if (existing) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("old"), qint64(3));
        }
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QString problem = fileWriteProblem(path);
        QCOMPARE(problem.isEmpty(), writable);
        // No temporary file is left and an existing file keeps its content.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        if (existing) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
        // What the check says is what the write does.
        QCOMPARE(writeFileAtomically(path, "new") == FileWriteStatus::Written, writable);
    }
};

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_file_io.moc"
