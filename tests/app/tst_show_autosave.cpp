// Tests of the autosave on a manual clock: when the recovery file is written and with what,
// when it is left alone, when it goes, what a failed write says and when that notice goes, and
// how copies of the tool side by side keep their recovery files apart.
#include "../support/file_test_support.h"
#include "app/show_autosave.h"
#include "common/clock.h"
#include "settings/settings_file.h"
#include "show/show_document.h"
#include "show/show_file.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tz58;
using namespace tz58::testing;

namespace
{

constexpr qint64 Period = 120000;

struct Rig {
    QTemporaryDir dir;
    ManualClock clock{1000};
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    DeviceImage image;
    ShowDocument document;
    quint64 revision = 1;
    QString path = dir.filePath(QStringLiteral("自动保存.TZ58"));
    ShowAutosave autosave{*show, document, image, clock, dir.path(), Period, [this] { return revision; }};

    // Ticks every 110 ms for `ms`.
    void run(qint64 ms)
    {
        for (qint64 t = 0; t < ms; t += 110) {
            clock.advance(110);
            autosave.tick();
        }
    }
    QByteArray image_() const { return image.Fun_BuildImage(*show).image; }
};

} // namespace

class TestShowAutosave : public QObject
{
    Q_OBJECT
private slots:
    void writesOnePeriodAfterTheShowBecameModified()
    {
        Rig rig;
        rig.run(3 * Period);
        QVERIFY(!QFileInfo::exists(rig.path)); // nothing modified, nothing written

        rig.show->PowerOnScene = 3;
        rig.document.setModified(true);
        rig.run(Period - 200);
        QVERIFY(!QFileInfo::exists(rig.path));
        rig.run(300);
        QVERIFY(QFileInfo::exists(rig.path));
        QCOMPARE(readAll(rig.path), rig.image_());

        // An ordinary show file.
        auto back = std::make_unique<ShowData>();
        QVERIFY(ShowAutosave::restore(rig.path, *back, rig.image).isEmpty());
        QCOMPARE(back->PowerOnScene, 3);
    }

    void writesAgainOnlyWhenTheShowMovedOn()
    {
        Rig rig;
        rig.document.setModified(true);
        rig.run(Period + 110);
        const QDateTime first = QFileInfo(rig.path).lastModified();
        QVERIFY(first.isValid());
        // Same revision: the file is left as it is.
        QVERIFY(writeAll(rig.path, "marker"));
        rig.run(2 * Period);
        QCOMPARE(readAll(rig.path), QByteArray("marker"));
        // A new revision: written on the next period.
        rig.show->PowerOnScene = 5;
        ++rig.revision;
        rig.run(Period + 110);
        QCOMPARE(readAll(rig.path), rig.image_());
    }

    void goesWhenTheShowIsNoLongerModified_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("saved") << 0;
        QTest::newRow("loaded") << 1;
        QTest::newRow("undone to the stored state") << 2;
    }
    void goesWhenTheShowIsNoLongerModified()
    {
        QFETCH(int, how);
        Rig rig;
        rig.document.setModified(true);
        rig.run(Period + 110);
        QVERIFY(QFileInfo::exists(rig.path));
        const QString file = rig.dir.filePath(QStringLiteral("room.TZ58"));
        switch (how) {
        case 0:
            rig.document.markSaved(file);
            break;
        case 1:
            rig.document.markLoaded(file);
            break;
        default:
            rig.document.setModified(false);
            break;
        }
        QVERIFY(!QFileInfo::exists(rig.path));
        // Nothing is due until the next modification.
        rig.run(2 * Period);
        QVERIFY(!QFileInfo::exists(rig.path));
        rig.document.setModified(true);
        rig.run(Period + 110);
        QVERIFY(QFileInfo::exists(rig.path));
    }

    // The close sequence discards the file as the program ends: nothing is written after it.
    void aCloseRemovesTheFile()
    {
        Rig rig;
        rig.document.setModified(true);
        rig.run(Period + 110);
        QVERIFY(QFileInfo::exists(rig.path));
        rig.autosave.discard();
        QVERIFY(!QFileInfo::exists(rig.path));
        ++rig.revision;
        rig.run(2 * Period);
        QVERIFY(!QFileInfo::exists(rig.path));
    }

    // A recovery file that the last run left is not this copy's: it is left as it was, offered
    // (claimed) and, not being a show, refused by the restore, which leaves the show alone.
    void aRecoveryFileFromTheLastRunIsLeftForTheQuestion()
    {
        QTemporaryDir dir;
        const QString left = dir.filePath(QStringLiteral("自动保存.TZ58"));
        QVERIFY(writeAll(left, "left by the last run"));
        ManualClock clock;
        auto show = std::make_unique<ShowData>();
        DeviceImage image;
        ShowDocument document;
        ShowAutosave autosave(*show, document, image, clock, dir.path(), Period);
        QVERIFY(autosave.recoveryPath() != left);
        document.setModified(true);
        clock.advance(3 * Period);
        autosave.tick();
        QCOMPARE(readAll(left), QByteArray("left by the last run"));
        QCOMPARE(autosave.claimOrphans(), QStringList{left});
        show->PowerOnScene = 2;
        QVERIFY(!ShowAutosave::restore(left, *show, image).isEmpty());
        QCOMPARE(show->PowerOnScene, 2);
        autosave.dropOrphan(left);
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(autosave.recoveryPath()));
    }

    // A failing write is told once, tried again every period, and the notice goes when a write
    // works again.
    void aFailedWriteIsToldOnceUntilAWriteWorks()
    {
        Rig rig;
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("自动保存.TZ58"))); // a folder in the way
        QSignalSpy failed(&rig.autosave, &ShowAutosave::writeFailed);
        QSignalSpy notice(&rig.autosave, &ShowAutosave::failureChanged);
        rig.document.setModified(true);
        rig.run(Period + 110);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(notice.count(), 1);
        QVERIFY(rig.autosave.failure().startsWith(QStringLiteral("自动保存失败：")));
        QCOMPARE(notice.at(0).at(0).toString(), rig.autosave.failure());
        // It tries again a period later, without telling again.
        rig.run(Period);
        QCOMPARE(failed.count(), 2);
        QCOMPARE(notice.count(), 1);
        // The way is free again: the next write works and the notice goes.
        QVERIFY(QDir(rig.dir.path()).rmdir(QStringLiteral("自动保存.TZ58")));
        rig.run(Period);
        QCOMPARE(readAll(rig.path), rig.image_());
        QCOMPARE(notice.count(), 2);
        QCOMPARE(notice.at(1).at(0).toString(), QString());
        QVERIFY(rig.autosave.failure().isEmpty());
    }

    // A save (or anything else that leaves nothing at risk) takes the notice away as well.
    void aSaveEndsTheFailureNotice()
    {
        Rig rig;
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("自动保存.TZ58")));
        rig.document.setModified(true);
        rig.run(Period + 110);
        QVERIFY(!rig.autosave.failure().isEmpty());
        rig.document.markSaved(rig.dir.filePath(QStringLiteral("room.TZ58")));
        QVERIFY(rig.autosave.failure().isEmpty());
    }

    // Under a file-size limit, which stops root too, the write fails and is told.
    void aFileSizeLimitIsToldToo()
    {
        Rig rig;
        rig.document.setModified(true);
        {
            FileSizeLimit limit(1024);
            QVERIFY(limit.ok());
            rig.run(Period + 110);
        }
        QVERIFY(rig.autosave.failure().startsWith(QStringLiteral("自动保存失败：")));
        QVERIFY(!QFileInfo::exists(rig.path));
        ++rig.revision;
        rig.run(Period);
        QVERIFY(rig.autosave.failure().isEmpty());
        QCOMPARE(readAll(rig.path), rig.image_());
    }

    // Two copies of the tool on one folder: each writes a file of its own, neither offers nor
    // removes the other's while that one runs.
    void twoRunningCopiesKeepTheirFilesApart()
    {
        Rig first;
        first.show->PowerOnScene = 1;
        first.document.setModified(true);
        first.run(Period + 110);
        QCOMPARE(readAll(first.path), first.image_());

        ManualClock clock{1000};
        auto show = std::make_unique<ShowData>();
        show->PowerOnScene = 2;
        ShowDocument document;
        ShowAutosave second(*show, document, first.image, clock, first.dir.path(), Period);
        QCOMPARE(second.recoveryPath(), first.dir.filePath(QStringLiteral("自动保存-2.TZ58")));
        QVERIFY(second.claimOrphans().isEmpty());
        document.setModified(true);
        clock.advance(Period + 110);
        second.tick();
        QCOMPARE(readAll(second.recoveryPath()), first.image.Fun_BuildImage(*show).image);
        QCOMPARE(readAll(first.path), first.image_());
        // The second one saved: its file goes, the first one's stays.
        document.markSaved(first.dir.filePath(QStringLiteral("second.TZ58")));
        QVERIFY(!QFileInfo::exists(second.recoveryPath()));
        QCOMPARE(readAll(first.path), first.image_());
        QVERIFY(second.claimOrphans().isEmpty());
    }

    // A copy that ended without its close sequence left its file: a copy started later offers it,
    // holds it while it asks (so a third copy does not offer it too), and may take it over.
    void aFileLeftByAnEndedCopyIsOfferedOnce()
    {
        QTemporaryDir dir;
        ManualClock clock{1000};
        DeviceImage image;
        auto show = std::make_unique<ShowData>();
        show->PowerOnScene = 4;
        ShowDocument document;
        QString left;
        {
            ShowAutosave ended(*show, document, image, clock, dir.path(), Period);
            document.setModified(true);
            clock.advance(Period + 110);
            ended.tick();
            left = ended.recoveryPath();
            QVERIFY(QFileInfo::exists(left));
        }
        ShowDocument laterDocument;
        ShowAutosave later(*show, laterDocument, image, clock, dir.path(), Period);
        // The file left behind is not taken as the later copy's own.
        QVERIFY(later.recoveryPath() != left);
        ShowDocument thirdDocument;
        ShowAutosave third(*show, thirdDocument, image, clock, dir.path(), Period);
        QCOMPARE(later.claimOrphans(), QStringList{left});
        QVERIFY(third.claimOrphans().isEmpty());

        // Taken over: it is the later copy's file from now on, and it goes with a save.
        auto back = std::make_unique<ShowData>();
        QVERIFY(ShowAutosave::restore(left, *back, image).isEmpty());
        QCOMPARE(back->PowerOnScene, 4);
        later.adopt(left);
        later.releaseOrphans();
        QCOMPARE(later.recoveryPath(), left);
        QVERIFY(third.claimOrphans().isEmpty());
        laterDocument.setModified(true);
        laterDocument.markSaved(dir.filePath(QStringLiteral("room.TZ58")));
        QVERIFY(!QFileInfo::exists(left));
    }

    // A lock left by a process that no longer runs (killed) holds nothing.
    void aLockOfAProcessThatEndedHoldsNothing()
    {
        QTemporaryDir dir;
        const QString left = dir.filePath(QStringLiteral("自动保存.TZ58"));
        QVERIFY(writeAll(left, "killed"));
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QVERIFY(writeAll(left + QStringLiteral(".lock"),
                         QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() +
                             '\n' + QSysInfo::machineHostName().toUtf8() + '\n'));
        ManualClock clock;
        DeviceImage image;
        auto show = std::make_unique<ShowData>();
        ShowDocument document;
        ShowAutosave autosave(*show, document, image, clock, dir.path(), Period);
        QCOMPARE(autosave.claimOrphans(), QStringList{left});
    }

    void periodFromSettings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("missing") << QString() << qint64(120000);
        QTest::newRow("one second") << "1" << qint64(1000);
        QTest::newRow("ten minutes") << "600" << qint64(600000);
        QTest::newRow("zero") << "0" << qint64(120000);
        QTest::newRow("negative") << "-5" << qint64(120000);
        QTest::newRow("not a number") << "2m" << qint64(120000);
        QTest::newRow("beyond a day") << "86401" << qint64(120000);
    }
    void periodFromSettings()
    {
        QFETCH(QString, value);
        QFETCH(qint64, ms);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("set.ini"));
        if (!value.isNull())
            QVERIFY(Fun_WriteSetting(settings, ShowAutosave::PeriodKey(), value));
        QCOMPARE(ShowAutosave::periodMsFromSettings(settings), ms);
    }
};

QTEST_GUILESS_MAIN(TestShowAutosave)
#include "tst_show_autosave.moc"
