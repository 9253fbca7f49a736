// Tests of the autosave on a manual clock: when the recovery file is written and with what,
// when it is left alone, when it goes, and what a failed write says.
#include "../support/file_test_support.h"
#include "app/show_autosave.h"
#include "common/clock.h"
#include "settings/settings_file.h"
#include "show/show_document.h"
#include "show/show_file.h"

#include <QFileInfo>
#include <QSignalSpy>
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
    ShowAutosave autosave{*show, document, image, clock, path, Period, [this] { return revision; }};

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
        QVERIFY(rig.autosave.restore(*back, rig.image).isEmpty());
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

    void aRecoveryFileFromTheLastRunIsLeftForTheQuestion()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("自动保存.TZ58"));
        QVERIFY(writeAll(path, "left by the last run"));
        ManualClock clock;
        auto show = std::make_unique<ShowData>();
        DeviceImage image;
        ShowDocument document;
        ShowAutosave autosave(*show, document, image, clock, path, Period);
        clock.advance(3 * Period);
        autosave.tick();
        QVERIFY(autosave.hasRecovery());
        QCOMPARE(readAll(path), QByteArray("left by the last run"));
        // Not a show: the restore says so and leaves the show alone.
        show->PowerOnScene = 2;
        QVERIFY(!autosave.restore(*show, image).isEmpty());
        QCOMPARE(show->PowerOnScene, 2);
    }

    void aFailedWriteIsReported()
    {
        Rig rig;
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("自动保存.TZ58"))); // a folder in the way
        QSignalSpy failed(&rig.autosave, &ShowAutosave::writeFailed);
        rig.document.setModified(true);
        rig.run(Period + 110);
        QCOMPARE(failed.count(), 1);
        // It tries again a period later.
        rig.run(Period);
        QCOMPARE(failed.count(), 2);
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
