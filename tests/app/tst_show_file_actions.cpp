// Tests of the show-file menu actions with the dialogs and the message boxes replaced: what is
// written and shown after a save, a load, a cancel and each kind of failure.
#include "../support/service_fakes.h"
#include "app/show_file_actions.h"
#include "settings/recent_files.h"
#include "show/show_document.h"
#include "show/show_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tz58;

// Registers SaveAnswer with the meta-type system so that the data tables below can hold it, alone
// or in a QList, as a column value.
Q_DECLARE_METATYPE(tz58::SaveAnswer)
using namespace tz58::test;

namespace
{

// Returns the whole file, or an empty array when it cannot be opened, so a check on a file that
// was never written fails on its contents rather than on the open.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One fresh set of services for each test. Members are built in declaration order: dir exists
// before recent takes its settings path, and actions comes last because it binds references to
// every member above it. actions works on *show, so edits made through rig.show are the show that
// the actions save and replace.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    DeviceImage image;
    ScriptedFileDialogs dialogs;
    RecordingMessages messages;
    ShowDocument document;
    // The recent list's settings file lives in the temporary folder, so each Rig starts with an
    // empty list and shares nothing with other tests.
    RecentFiles recent{dir.filePath(QStringLiteral("set.ini"))};
    ShowFileActions actions{*show, document, image, dialogs, messages, recent};

    // A show file at `name` in the folder whose PowerOnScene is `scene`.
    QString showFile(const QString &name, int scene)
    {
        // Written with the free tz58::Fun_SaveShowFile rather than through actions, so the
        // document, the recent list and the dialog log stay untouched. A failed write returns an
        // empty path, which makes the caller's later checks fail.
        auto other = std::make_unique<ShowData>();
        other->PowerOnScene = scene;
        const QString path = dir.filePath(name);
        return tz58::Fun_SaveShowFile(path, *other, image).failed() ? QString() : path;
    }
};

} // namespace

class TestShowFileActions : public QObject
{
    Q_OBJECT
private slots:
    // Starts from a default show with one field changed, so the built image is exactly
    // EmptyImageLength bytes. The file must hold that image and nothing more.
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

    // Neither savePath nor openPath is set, so each scripted dialog acts as cancelled. Both
    // dialogs still open, in order, but nothing is shown and the show is unchanged.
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
        // Made for every row; only the second row's path runs into it.
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("taken.TZ58")));
        rig.dialogs.savePath = rig.dir.filePath(name);
        rig.document.setModified(true);
        QVERIFY(!rig.actions.Fun_SaveShowFile());
        // A failed save leaves the show marked modified and the document without a file, and no
        // saved message follows the error.
        QVERIFY(rig.document.isModified());
        QVERIFY(rig.document.filePath().isEmpty());
        QCOMPARE(rig.messages.shown.size(), 1);
        QVERIFY2(rig.messages.shown.first().startsWith(message), qPrintable(rig.messages.shown.first()));
        QVERIFY(!rig.messages.shown.contains(ShowFileActions::SavedText()));
    }

    // Fixture 1 has 21 channels, one more than the limit of 20, so no image can be built. The
    // refusal must leave the file already at the chosen path with its old bytes.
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

    // The file is written beforehand with two fields changed. 不保存 settles the modified show, and
    // the load copies those fields in, takes the path and clears the modified flag without showing
    // any message.
    void loadReadsTheShow()
    {
        Rig rig;
        auto other = std::make_unique<ShowData>();
        other->PowerOnScene = 7;
        other->FanAddress[2] = 40;
        const QString path = rig.dir.filePath(QStringLiteral("a.TZ58"));
        QVERIFY(!tz58::Fun_SaveShowFile(path, *other, rig.image).failed());
        rig.dialogs.openPath = path;
        rig.document.setModified(true);
        // saveAnswers is the queue of replies that RecordingMessages gives, one for each
        // unsaved-changes question asked.
        rig.messages.saveAnswers = {SaveAnswer::Discard};
        QVERIFY(rig.actions.Fun_LoadShowFile());
        QCOMPARE(rig.document.filePath(), path);
        QVERIFY(!rig.document.isModified());
        QCOMPARE(rig.show->PowerOnScene, 7);
        QCOMPARE(rig.show->FanAddress[2], 40);
        QVERIFY(rig.messages.shown.isEmpty());
    }

    // A show named on the command line: the modified show is settled first as for 读取电脑文件
    // (取消 keeps it and reads nothing), no file dialog opens, and a missing file only says so.
    void givenFileIsLoadedAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QList<SaveAnswer>>("answers");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("不保存") << true << QList<SaveAnswer>{SaveAnswer::Discard} << true;
        QTest::newRow("取消") << true << QList<SaveAnswer>{SaveAnswer::Cancel} << false;
        QTest::newRow("missing file") << false << QList<SaveAnswer>{SaveAnswer::Discard} << false;
    }
    void givenFileIsLoadedAfterTheQuestion()
    {
        QFETCH(bool, exists);
        QFETCH(QList<SaveAnswer>, answers);
        QFETCH(bool, loaded);
        Rig rig;
        auto other = std::make_unique<ShowData>();
        other->PowerOnScene = 9;
        // A name with Chinese characters and a space, as a command line can pass it.
        const QString path = rig.dir.filePath(QStringLiteral("演出 一.TZ58"));
        if (exists)
            QVERIFY(!tz58::Fun_SaveShowFile(path, *other, rig.image).failed());
        rig.show->PowerOnScene = 2;
        rig.document.setModified(true);
        rig.messages.saveAnswers = answers;
        // Each row, loaded or not, opens no dialog and needs no further reply.
        QCOMPARE(rig.actions.loadGivenFile(path), loaded);
        QVERIFY(rig.dialogs.calls.isEmpty());
        QCOMPARE(rig.messages.questions,
                 exists ? QStringList{ShowFileActions::UnsavedQuestion()} : QStringList());
        // Loaded rows take the file's scene 9, its path and a cleared flag. Other rows keep the
        // edited scene 2, the modified flag and no path.
        QCOMPARE(rig.show->PowerOnScene, loaded ? 9 : 2);
        QCOMPARE(rig.document.isModified(), !loaded);
        QCOMPARE(rig.document.filePath(), loaded ? path : QString());
        QCOMPARE(rig.messages.shown,
                 exists ? QStringList() : QStringList{ShowFileActions::missingFileText(path)});
    }

    // 4000 bytes are long enough to be read but are not a show. The two-byte row is refused before
    // its content is examined.
    void refusedLoadShowsWhyAndKeepsTheShow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a show") << QByteArray(4000, 'x') << "文件不是有效的演出文件！";
        QTest::newRow("too short") << QByteArray("\x20\x16", 2) << "文件太短，不是有效的演出文件！";
    }
    // The Discard reply lets the load get past the question, so the refusal comes from reading the
    // file. The show, its modified flag and its missing path all stay, and exactly one message is
    // shown.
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
        rig.messages.saveAnswers = {SaveAnswer::Discard};
        QVERIFY(!rig.actions.Fun_LoadShowFile());
        QVERIFY(rig.document.isModified());
        QVERIFY(rig.document.filePath().isEmpty());
        QCOMPARE(rig.messages.shown, QStringList{message});
        QCOMPARE(rig.show->PowerOnScene, 9);
    }

    // Loading over a modified show asks first. 保存 saves to the show's file (or under a name
    // asked for when it has none) and then loads; a save that fails or is cancelled, and 取消,
    // keep the modified show and load nothing.
    void loadOverAModifiedShowAsksFirst_data()
    {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("saveName"); // typed into the save dialog; empty cancels it
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("savedTo"); // the file the modified show went to, if any
        QTest::newRow("保存 to its file") << SaveAnswer::Save << true << QString() << true << "current.TZ58";
        QTest::newRow("保存 under a new name") << SaveAnswer::Save << false << "new" << true << "new.TZ58";
        // The empty name leaves savePath empty, so the save dialog cancels.
        QTest::newRow("保存, name cancelled") << SaveAnswer::Save << false << QString() << false << QString();
        // The folder does not exist, so the save that comes before the load fails.
        QTest::newRow("保存 fails") << SaveAnswer::Save << false << "no/such/folder/x" << false << QString();
        QTest::newRow("不保存") << SaveAnswer::Discard << true << QString() << true << QString();
        QTest::newRow("取消") << SaveAnswer::Cancel << true << QString() << false << QString();
    }
    void loadOverAModifiedShowAsksFirst()
    {
        QFETCH(SaveAnswer, answer);
        QFETCH(bool, hasFile);
        QFETCH(QString, saveName);
        QFETCH(bool, loaded);
        QFETCH(QString, savedTo);
        Rig rig;
        // current is written with scene 1 for every row. Only hasFile rows load it, which gives
        // the document a path to save to without a dialog.
        const QString current = rig.showFile(QStringLiteral("current.TZ58"), 1);
        if (hasFile) {
            rig.dialogs.openPath = current;
            QVERIFY(rig.actions.Fun_LoadShowFile());
        }
        rig.dialogs.calls.clear();
        rig.show->PowerOnScene = 5; // the edit
        rig.document.setModified(true);
        rig.dialogs.openPath = rig.showFile(QStringLiteral("other.TZ58"), 8);
        rig.dialogs.savePath = saveName.isEmpty() ? QString() : rig.dir.filePath(saveName);
        rig.messages.saveAnswers = {answer};

        QCOMPARE(rig.actions.Fun_LoadShowFile(), loaded);
        QCOMPARE(rig.messages.questions, QStringList{ShowFileActions::UnsavedQuestion()});
        QCOMPARE(rig.show->PowerOnScene, loaded ? 8 : 5);
        QCOMPARE(rig.document.isModified(), !loaded);
        // The open dialog comes after the question is settled. A 取消 reply, a cancelled name or a
        // failed save never reaches it.
        QCOMPARE(rig.dialogs.calls.contains(QStringLiteral("open TZ58")), loaded);
        // Each saved file, including new.TZ58 with its added extension, must hold the edited scene
        // 5.
        if (!savedTo.isEmpty()) {
            auto saved = std::make_unique<ShowData>();
            QVERIFY(!tz58::Fun_LoadShowFile(rig.dir.filePath(savedTo), *saved, rig.image).failed());
            QCOMPARE(saved->PowerOnScene, 5);
        }
        // With a file but no save (不保存 or 取消), the file on disk still holds scene 1: the edit
        // never reached it.
        if (hasFile && savedTo.isEmpty()) {
            auto kept = std::make_unique<ShowData>();
            QVERIFY(!tz58::Fun_LoadShowFile(current, *kept, rig.image).failed());
            QCOMPARE(kept->PowerOnScene, 1);
        }
    }

    // The document was never marked modified, so the load goes ahead with no question.
    void unmodifiedShowLoadsWithoutAQuestion()
    {
        Rig rig;
        rig.dialogs.openPath = rig.showFile(QStringLiteral("a.TZ58"), 6);
        QVERIFY(rig.actions.Fun_LoadShowFile());
        QVERIFY(rig.messages.questions.isEmpty());
        QCOMPARE(rig.show->PowerOnScene, 6);
    }

    // The first save has no path, so it asks for a name and adds .TZ58. The second reuses that
    // path with no new dialog, so calls stays at one and each save shows the saved text.
    void saveToCurrentFileAsksANameOnlyWithoutOne()
    {
        Rig rig;
        rig.show->PowerOnScene = 2;
        rig.dialogs.savePath = rig.dir.filePath(QStringLiteral("first"));
        QVERIFY(rig.actions.saveToCurrentFile());
        QCOMPARE(rig.dialogs.calls, QStringList{QStringLiteral("save TZ58")});
        const QString path = rig.dir.filePath(QStringLiteral("first.TZ58"));
        QCOMPARE(rig.document.filePath(), path);

        rig.show->PowerOnScene = 3;
        rig.document.setModified(true);
        QVERIFY(rig.actions.saveToCurrentFile());
        QCOMPARE(rig.dialogs.calls.size(), 1);
        QVERIFY(!rig.document.isModified());
        QCOMPARE(fileBytes(path), rig.image.Fun_BuildImage(*rig.show).image);
        QCOMPARE(rig.messages.shown,
                 (QStringList{ShowFileActions::SavedText(), ShowFileActions::SavedText()}));
    }

    // The recent list puts the latest file first with no duplicates. Load a gives [a]; save c
    // gives [c, a]; load b gives [b, c, a]; reopening a gives [a, b, c].
    void loadsAndSavesBecomeRecentFiles()
    {
        Rig rig;
        const QString a = rig.showFile(QStringLiteral("a.TZ58"), 1);
        const QString b = rig.showFile(QStringLiteral("b.TZ58"), 2);
        rig.dialogs.openPath = a;
        QVERIFY(rig.actions.Fun_LoadShowFile());
        rig.dialogs.savePath = rig.dir.filePath(QStringLiteral("c"));
        QVERIFY(rig.actions.Fun_SaveShowFile());
        rig.dialogs.openPath = b;
        QVERIFY(rig.actions.Fun_LoadShowFile());
        QVERIFY(rig.actions.loadRecentFile(a));
        QCOMPARE(rig.recent.paths(), (QStringList{a, b, rig.dir.filePath(QStringLiteral("c.TZ58"))}));
        QCOMPARE(rig.show->PowerOnScene, 1);
        QCOMPARE(rig.document.filePath(), a);
    }

    // gone is deleted after both entries are added. Opening it removes it from the list and shows
    // the missing text, and the check comes before any question, so the modified show stays.
    void missingRecentFileLeavesTheListWithAMessage()
    {
        Rig rig;
        const QString kept = rig.showFile(QStringLiteral("kept.TZ58"), 1);
        const QString gone = rig.showFile(QStringLiteral("gone.TZ58"), 2);
        rig.recent.add(kept);
        rig.recent.add(gone);
        QVERIFY(QFile::remove(gone));
        rig.show->PowerOnScene = 4;
        rig.document.setModified(true);
        QVERIFY(!rig.actions.loadRecentFile(gone));
        QCOMPARE(rig.messages.shown, QStringList{ShowFileActions::missingRecentText(gone)});
        QCOMPARE(rig.recent.paths(), QStringList{kept});
        // Nothing was replaced, so nothing was asked.
        QVERIFY(rig.messages.questions.isEmpty());
        QCOMPARE(rig.show->PowerOnScene, 4);
        QVERIFY(rig.document.isModified());
    }
};

QTEST_GUILESS_MAIN(TestShowFileActions)
#include "tst_show_file_actions.moc"
