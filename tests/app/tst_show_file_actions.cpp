// Tests of the show-file menu actions with the dialogs and the message boxes replaced: what is
// written and shown after a save, a load, a cancel and each kind of failure.
#include "../support/service_fakes.h"
#include "app/show_file_actions.h"
#include "show/show_document.h"
#include "show/show_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tz58;
using namespace tz58::test;

namespace
{

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Rig {
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    DeviceImage image;
    ScriptedFileDialogs dialogs;
    RecordingMessages messages;
    ShowDocument document;
    ShowFileActions actions{*show, document, image, dialogs, messages};
    QTemporaryDir dir;
};

} // namespace

class TestShowFileActions : public QObject
{
    Q_OBJECT
private slots:
    void saveWritesTheImageThenSaysSo()
    {
        Rig rig;
        rig.show->PowerOnScene = 4;
        rig.document.setModified(true);
        rig.dialogs.savePath = rig.dir.filePath(QStringLiteral("show.TZ58"));
        QVERIFY(rig.actions.Fun_SaveShowFile());
        QCOMPARE(rig.dialogs.calls, QStringList{QStringLiteral("save TZ58")});
        const QByteArray saved = fileBytes(rig.dir.filePath(QStringLiteral("show.TZ58")));
        QCOMPARE(saved.size(), DeviceImage::EmptyImageLength);
        QCOMPARE(saved, rig.image.Fun_BuildImage(*rig.show).image);
        QCOMPARE(rig.messages.shown, QStringList{QStringLiteral("保存完成!!!")});
        QCOMPARE(rig.document.filePath(), rig.dir.filePath(QStringLiteral("show.TZ58")));
        QVERIFY(!rig.document.isModified());
    }

    void cancelledDialogsDoNothing()
    {
        Rig rig;
        rig.show->PowerOnScene = 3;
        QVERIFY(!rig.actions.Fun_SaveShowFile());
        QVERIFY(!rig.actions.Fun_LoadShowFile());
        QCOMPARE(rig.dialogs.calls, (QStringList{QStringLiteral("save TZ58"), QStringLiteral("open TZ58")}));
        QVERIFY(rig.messages.shown.isEmpty());
        QCOMPARE(rig.show->PowerOnScene, 3);
    }

    void failedSaveShowsItsMessageOnly_data()
    {
        QTest::addColumn<QString>("name"); // relative to the temporary folder
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "no/such/folder/show"
                                        << "无法创建文件";
        QTest::newRow("a folder in the way") << "taken"
                                             << "无法创建文件";
    }
    void failedSaveShowsItsMessageOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Rig rig;
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("taken.TZ58")));
        rig.dialogs.savePath = rig.dir.filePath(name);
        rig.document.setModified(true);
        QVERIFY(!rig.actions.Fun_SaveShowFile());
        QVERIFY(rig.document.isModified());
        QVERIFY(rig.document.filePath().isEmpty());
        QCOMPARE(rig.messages.shown.size(), 1);
        QVERIFY2(rig.messages.shown.first().startsWith(message), qPrintable(rig.messages.shown.first()));
        QVERIFY(!rig.messages.shown.contains(ShowFileActions::SavedText()));
    }

    void showThatDoesNotFitIsNotSaved()
    {
        Rig rig;
        rig.show->FixtureStartAddress[1] = 1;
        rig.show->FixtureChannelCount[1] = 21;
        const QString path = rig.dir.filePath(QStringLiteral("old.TZ58"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
        old.close();
        rig.dialogs.savePath = path;
        QVERIFY(!rig.actions.Fun_SaveShowFile());
        QCOMPARE(rig.messages.shown,
                 QStringList{QStringLiteral("灯具1的通道数不在0~20之间，无法生成数据！")});
        QCOMPARE(fileBytes(path), QByteArray("old bytes"));
    }

    void loadReadsTheShow()
    {
        Rig rig;
        auto other = std::make_unique<ShowData>();
        other->PowerOnScene = 7;
        other->FanAddress[2] = 40;
        const QString path = rig.dir.filePath(QStringLiteral("a.TZ58"));
        QVERIFY(tz58::Fun_SaveShowFile(path, *other, rig.image).isEmpty());
        rig.dialogs.openPath = path;
        rig.document.setModified(true);
        QVERIFY(rig.actions.Fun_LoadShowFile());
        QCOMPARE(rig.document.filePath(), path);
        QVERIFY(!rig.document.isModified());
        QCOMPARE(rig.show->PowerOnScene, 7);
        QCOMPARE(rig.show->FanAddress[2], 40);
        QVERIFY(rig.messages.shown.isEmpty());
    }

    void refusedLoadShowsWhyAndKeepsTheShow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a show") << QByteArray(4000, 'x') << "文件不是有效的演出文件！";
        QTest::newRow("too short") << QByteArray("\x20\x16", 2) << "文件太短，不是有效的演出文件！";
    }
    void refusedLoadShowsWhyAndKeepsTheShow()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Rig rig;
        rig.show->PowerOnScene = 9;
        const QString path = rig.dir.filePath(QStringLiteral("bad.TZ58"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        rig.dialogs.openPath = path;
        rig.document.setModified(true);
        QVERIFY(!rig.actions.Fun_LoadShowFile());
        QVERIFY(rig.document.isModified());
        QVERIFY(rig.document.filePath().isEmpty());
        QCOMPARE(rig.messages.shown, QStringList{message});
        QCOMPARE(rig.show->PowerOnScene, 9);
    }
};

QTEST_GUILESS_MAIN(TestShowFileActions)
#include "tst_show_file_actions.moc"
