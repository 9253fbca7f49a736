// Tests of the tool's safety nets through its windows: the question before a load or a close
// replaces a modified show, the keyboard shortcuts and their gating, offline editing, the recent
// files and the folder the dialogs open in, 关于 and the guide, and the autosave with its
// recovery at the next start.
#include "../support/file_test_support.h"
#include "app/download_window.h"
#include "app/help_texts.h"
#include "app/help_window.h"
#include "app/show_autosave.h"
#include "common/version.h"
#include "scenes/widgets/global_settings_window.h"
#include "settings/recent_files.h"
#include "settings/settings_file.h"
#include "show/show_document.h"
#include "show/show_file.h"
#include "tool_fixture.h"
#include "ui/choice_box_widget.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBrowser>
#include <memory>

using namespace tz58;
using namespace tz58::test;
using tz58::testing::FileSizeLimit;

Q_DECLARE_METATYPE(tz58::SaveAnswer)

namespace
{

const QString Unlocked = QStringLiteral("版本=20160427\r\n直接测试=47\r\n");

struct Rig {
    explicit Rig(const QString &settings = Unlocked)
    {
        tool.writeSettings(settings);
        window = &tool.start();
        window->activateWindow();
    }
    bool ready() const { return QTest::qWaitForWindowActive(window); }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window->windowHandle(), Qt::Key(key), modifiers);
    }
    ChoiceBoxWidget *powerOnScene() const
    {
        return window->globalSettingsWindow().comboBox(QStringLiteral("Combo开机场景"));
    }
    // An edit as the user makes one: the power-on scene one further, in the global settings.
    void edit() const
    {
        tool.action(QStringLiteral("CD全局设置"))->trigger();
        powerOnScene()->setFocus();
        key(Qt::Key_Down);
    }
    bool modified() const { return tool.desktop.document().isModified(); }
    QByteArray image() const { return tool.image.Fun_BuildImage(*tool.show).image; }
    // A show file in the test folder whose power-on scene is `scene`.
    QString showFile(const QString &name, int scene) const
    {
        auto other = std::make_unique<ShowData>();
        other->PowerOnScene = Integer(scene);
        const QString path = tool.dir.filePath(name);
        return Fun_SaveShowFile(path, *other, tool.image).failed() ? QString() : path;
    }

    mutable ToolFixture tool;
    MainWindow *window = nullptr;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWorkSafety : public QObject
{
    Q_OBJECT
private slots:
    // Ctrl+O over a modified show asks first: 取消 keeps the edit, 不保存 loads, 保存 writes the
    // edit to a file and then loads.
    void loadAsksBeforeReplacingAModifiedShow_data()
    {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("取消") << SaveAnswer::Cancel << false;
        QTest::newRow("不保存") << SaveAnswer::Discard << true;
        QTest::newRow("保存") << SaveAnswer::Save << true;
    }
    void loadAsksBeforeReplacingAModifiedShow()
    {
        QFETCH(SaveAnswer, answer);
        QFETCH(bool, loaded);
        Rig rig;
        QVERIFY(rig.ready());
        rig.tool.dialogs.openPath = rig.showFile(QStringLiteral("other.TZ58"), 6);
        rig.tool.dialogs.savePath = rig.tool.dir.filePath(QStringLiteral("edited"));
        rig.edit();
        QTRY_VERIFY(rig.modified());
        const QByteArray edited = rig.image();
        const QString shown = rig.powerOnScene()->currentText();
        QCOMPARE(rig.tool.show->PowerOnScene, 1);

        rig.tool.messages.saveAnswers = {answer};
        rig.key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(rig.tool.messages.questions, QStringList{QStringLiteral("演出已修改，是否保存？")});
        QCOMPARE(rig.tool.show->PowerOnScene, loaded ? 6 : 1);
        QCOMPARE(rig.modified(), !loaded);
        QCOMPARE(rig.window->dockedWindow()->objectName(),
                 loaded ? QStringLiteral("Form场景选择") : QStringLiteral("Form全局设置"));
        if (!loaded) {
            QCOMPARE(rig.image(), edited);
            QCOMPARE(rig.powerOnScene()->currentText(), shown);
            QVERIFY(rig.tool.dialogs.calls.isEmpty());
        }
        QCOMPARE(fileBytes(rig.tool.dir.filePath(QStringLiteral("edited.TZ58"))),
                 answer == SaveAnswer::Save ? edited : QByteArray());
    }

    // Closing a modified show asks before "要关闭程序吗？": 保存 saves and ends, 不保存 ends,
    // 取消 stays where the user was, without the close question.
    void closeAsksAboutAModifiedShow_data()
    {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<QString>("saveName"); // typed into the save dialog; empty cancels it
        QTest::addColumn<bool>("ends");
        QTest::newRow("保存") << SaveAnswer::Save << "closing" << true;
        QTest::newRow("保存, dialog cancelled") << SaveAnswer::Save << QString() << false;
        QTest::newRow("不保存") << SaveAnswer::Discard << QString() << true;
        QTest::newRow("取消") << SaveAnswer::Cancel << QString() << false;
    }
    void closeAsksAboutAModifiedShow()
    {
        QFETCH(SaveAnswer, answer);
        QFETCH(QString, saveName);
        QFETCH(bool, ends);
        Rig rig;
        QVERIFY(rig.ready());
        QSignalSpy quit(rig.window, &MainWindow::quitRequested);
        rig.edit();
        QTRY_VERIFY(rig.modified());
        const QByteArray edited = rig.image();
        rig.window->Fun_DockWindow(&rig.window->downloadWindow());
        rig.tool.dialogs.savePath = saveName.isEmpty() ? QString() : rig.tool.dir.filePath(saveName);
        rig.tool.messages.saveAnswers = {answer};
        rig.tool.messages.answers = {true};

        QVERIFY(!rig.window->close());
        QStringList asked{QStringLiteral("演出已修改，是否保存？")};
        if (ends)
            asked << QStringLiteral("要关闭程序吗？");
        QCOMPARE(rig.tool.messages.questions, asked);
        if (!saveName.isEmpty())
            QCOMPARE(fileBytes(rig.tool.dir.filePath(saveName + QStringLiteral(".TZ58"))), edited);
        if (ends) {
            QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 5000);
            return;
        }
        // Given up: the window the user was in is back, the edit is kept, nothing ends.
        QVERIFY(rig.window->isEnabled());
        QCOMPARE(rig.window->dockedWindow()->objectName(), QStringLiteral("Form下载上传"));
        QVERIFY(rig.modified());
        QCOMPARE(rig.image(), edited);
        QVERIFY(!rig.window->closeSequence().ending());
        // The question comes again, and an unmodified show closes with the one question only.
        rig.tool.messages.questions.clear();
        rig.tool.messages.saveAnswers = {SaveAnswer::Discard};
        rig.tool.messages.answers = {true};
        rig.window->close();
        QCOMPARE(rig.tool.messages.questions,
                 (QStringList{QStringLiteral("演出已修改，是否保存？"), QStringLiteral("要关闭程序吗？")}));
        QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 5000);
    }

    void unmodifiedShowClosesWithTheOneQuestion()
    {
        Rig rig;
        QVERIFY(rig.ready());
        rig.tool.messages.answers = {false};
        rig.window->close();
        QCOMPARE(rig.tool.messages.questions, QStringList{QStringLiteral("要关闭程序吗？")});
    }

    // Each shortcut does what its entry does, and nothing while that entry is disabled.
    void shortcutsActWhereTheirEntryIsEnabled_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("calls");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        const QString locked = QStringLiteral("版本=20160427\r\n直接测试=8\r\n");
        const QStringList save{QStringLiteral("save TZ58")};
        const QStringList open{QStringLiteral("open TZ58")};
        QTest::newRow("Ctrl+O") << Unlocked << false << int(Qt::Key_O) << ctrl << open;
        QTest::newRow("Ctrl+S without a file") << Unlocked << false << int(Qt::Key_S) << ctrl << save;
        QTest::newRow("Ctrl+S with a file") << Unlocked << true << int(Qt::Key_S) << ctrl << QStringList();
        QTest::newRow("Ctrl+Shift+S with a file") << Unlocked << true << int(Qt::Key_S) << ctrlShift << save;
        QTest::newRow("Ctrl+O locked") << locked << false << int(Qt::Key_O) << ctrl << QStringList();
        QTest::newRow("Ctrl+S locked") << locked << false << int(Qt::Key_S) << ctrl << QStringList();
        QTest::newRow("Ctrl+Shift+S locked")
            << locked << false << int(Qt::Key_S) << ctrlShift << QStringList();
    }
    void shortcutsActWhereTheirEntryIsEnabled()
    {
        QFETCH(QString, settings);
        QFETCH(bool, hasFile);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, calls);
        Rig rig(settings);
        QVERIFY(rig.ready());
        const QString current = rig.showFile(QStringLiteral("current.TZ58"), 3);
        if (hasFile) {
            rig.tool.dialogs.openPath = current;
            rig.tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
            QCOMPARE(rig.tool.desktop.document().filePath(), current);
            rig.tool.dialogs.calls.clear();
            rig.tool.show->PowerOnScene = 4;
        }
        rig.tool.messages.shown.clear();
        rig.key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(rig.tool.dialogs.calls, calls);
        if (hasFile && calls.isEmpty()) {
            // Saved to the current file without a dialog.
            QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("保存完成!!!")});
            QCOMPARE(fileBytes(current), rig.image());
        }
    }

    void f1OpensTheGuide()
    {
        Rig rig(QStringLiteral("版本=20160427\r\n直接测试=8\r\n"));
        QVERIFY(rig.ready());
        rig.key(Qt::Key_F1);
        auto *help = rig.window->findChild<HelpWindow *>(QStringLiteral("Form使用说明"));
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        const QString text = control<QTextBrowser>(*help, QStringLiteral("Text使用说明"))->toPlainText();
        for (const QString &part :
             {QStringLiteral("读取电脑文件"), QStringLiteral("tz58-sim"), QStringLiteral("离线编辑"),
              QDir::toNativeSeparators(rig.tool.settingsPath()), rig.tool.desktop.autosave().recoveryPath()})
            QVERIFY2(text.contains(part), qPrintable(part));
    }

    void aboutNamesVersionDateAndSettings()
    {
        Rig rig;
        rig.tool.action(QStringLiteral("CD关于"))->trigger();
        QCOMPARE(rig.tool.messages.shown.size(), 1);
        const QString about = rig.tool.messages.shown.first();
        for (const QString &part : {QString::fromLatin1(VersionText), buildDate(), rig.tool.settingsPath()})
            QVERIFY2(about.contains(part), qPrintable(about));
        QVERIFY(QDate::fromString(buildDate(), Qt::ISODate).isValid());
    }

    // 离线编辑 opens the gated entries for this run: a show can be loaded, edited and saved; a
    // download still needs the controller and fails without it.
    void offlineEditingWithoutAController()
    {
        Rig rig(QStringLiteral("版本=20160427\r\n直接测试=8\r\n"));
        QVERIFY(rig.tool.gatedEntriesEnabled(false));
        QAction *offline = rig.tool.action(QStringLiteral("CD离线编辑"));
        QCOMPARE(offline->text(), QStringLiteral(" 离线编辑 "));
        QVERIFY(rig.tool.action(QStringLiteral("CD连接设备"))->menu()->actions().contains(offline));
        QVERIFY(offline->isEnabled());
        offline->trigger();
        QVERIFY(rig.tool.gatedEntriesEnabled(true));
        QVERIFY(rig.tool.action(QStringLiteral("CD保存"))->isEnabled());
        QVERIFY(!offline->isEnabled());
        // Set.ini is not touched: the next run starts locked again.
        QCOMPARE(Fun_ReadSetting(rig.tool.settingsPath(), QStringLiteral("直接测试")), QStringLiteral("8"));

        rig.tool.dialogs.openPath = rig.showFile(QStringLiteral("office.TZ58"), 2);
        rig.tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        QCOMPARE(rig.tool.show->PowerOnScene, 2);
        rig.edit();
        QTRY_VERIFY(rig.modified());
        rig.tool.action(QStringLiteral("CD保存"))->trigger();
        QCOMPARE(fileBytes(rig.tool.dialogs.openPath), rig.image());

        QSignalSpy failed(&rig.tool.download, &ShowDownload::failed);
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QVERIFY(!rig.tool.messages.shown.contains(QStringLiteral("下载成功！")));
    }

    void recentFilesMenu()
    {
        Rig rig;
        QVERIFY(rig.ready());
        const QString a = rig.showFile(QStringLiteral("a.TZ58"), 1);
        const QString b = rig.showFile(QStringLiteral("b.TZ58"), 2);
        QMenu *menu = rig.tool.action(QStringLiteral("CD最近文件"))->menu();
        QVERIFY(menu);
        QVERIFY(rig.tool.action(QStringLiteral("CD文件"))->menu()->actions().contains(menu->menuAction()));
        rig.tool.dialogs.openPath = a;
        rig.tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        rig.tool.dialogs.openPath = b;
        rig.tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(menu->actions().at(0)->text().contains(QStringLiteral("b.TZ58")));
        QVERIFY(menu->actions().at(1)->text().contains(QStringLiteral("a.TZ58")));

        rig.tool.action(QStringLiteral("CD最近文件_2"))->trigger();
        QCOMPARE(rig.tool.show->PowerOnScene, 1);
        QCOMPARE(rig.tool.desktop.document().filePath(), a);
        emit menu->aboutToShow();
        QVERIFY(menu->actions().at(0)->text().contains(QStringLiteral("a.TZ58")));

        // A file gone since: a message, and it leaves the list.
        QVERIFY(QFile::remove(b));
        rig.tool.action(QStringLiteral("CD最近文件_2"))->trigger();
        QCOMPARE(rig.tool.messages.shown, QStringList{ShowFileActions::missingRecentText(b)});
        QCOMPARE(rig.tool.show->PowerOnScene, 1);
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(RecentFiles(rig.tool.settingsPath()).paths(), QStringList{a});
    }

    void dialogsOpenInTheFolderLastUsed()
    {
        QTemporaryDir settings;
        const QString folder = QDir(settings.path()).filePath(QStringLiteral("演出"));
        QVERIFY(QDir().mkpath(folder));
        {
            ToolFixture tool{SettingsLocation(settings.path(), settings.path())};
            tool.writeSettings(Unlocked);
            tool.start();
            tool.dialogs.savePath = QDir(folder).filePath(QStringLiteral("room"));
            tool.action(QStringLiteral("CD保存到电脑"))->trigger();
            tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
            QCOMPARE(tool.dialogs.openedIn.size(), 2);
            QCOMPARE(tool.dialogs.openedIn.at(1), folder);
        }
        // The next run opens there too.
        ToolFixture tool{SettingsLocation(settings.path(), settings.path())};
        tool.start();
        tool.action(QStringLiteral("CD离线编辑"))->trigger();
        tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        QCOMPARE(tool.dialogs.openedIn, QStringList{folder});
    }

    // The autosave writes the modified show after its period, as an ordinary show file; a save
    // removes it again.
    void autosaveWritesAModifiedShowAndASaveRemovesIt()
    {
        Rig rig(Unlocked + QStringLiteral("自动保存秒数=1\r\n"));
        QVERIFY(rig.ready());
        const QString recovery = rig.tool.desktop.autosave().recoveryPath();
        QCOMPARE(QFileInfo(recovery).absolutePath(), QFileInfo(rig.tool.settingsPath()).absolutePath());
        rig.edit();
        QTRY_VERIFY(rig.modified());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recovery), 10000);
        QCOMPARE(fileBytes(recovery), rig.image());
        rig.tool.dialogs.savePath = rig.tool.dir.filePath(QStringLiteral("saved"));
        rig.key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!QFileInfo::exists(recovery));
    }

    // A failing autosave is told in the caption and the status bar, never in a box; it goes when
    // a save works, or when the next autosave does.
    void aFailingAutosaveIsToldWithoutABox()
    {
        Rig rig(Unlocked + QStringLiteral("自动保存秒数=1\r\n"));
        QVERIFY(rig.ready());
        const QString recovery = rig.tool.desktop.autosave().recoveryPath();
        auto *notice = control<QLabel>(*rig.window, QStringLiteral("Label自动保存"));
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());
        const auto told = [&] {
            return rig.window->windowTitle().contains(QStringLiteral("自动保存失败")) &&
                   notice->isVisible() && notice->text().startsWith(QStringLiteral("自动保存失败："));
        };
        const auto clear = [&] {
            return !rig.window->windowTitle().contains(QStringLiteral("自动保存失败")) &&
                   !notice->isVisible();
        };

        // A folder in the way of the recovery file: told; a save takes the notice away.
        QVERIFY(QDir().mkdir(recovery));
        rig.edit();
        QTRY_VERIFY_WITH_TIMEOUT(told(), 10000);
        QVERIFY(rig.tool.messages.shown.isEmpty());
        rig.tool.dialogs.savePath = rig.tool.dir.filePath(QStringLiteral("saved"));
        rig.key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("保存完成!!!")});
        QVERIFY(clear());
        QVERIFY(QDir().rmdir(recovery));

        // A file-size limit: told, and gone with the first autosave that works after it.
        rig.edit();
        QTRY_VERIFY(rig.modified());
        {
            FileSizeLimit limit(1024);
            QVERIFY(limit.ok());
            QTRY_VERIFY_WITH_TIMEOUT(told(), 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(clear(), 10000);
        QCOMPARE(fileBytes(recovery), rig.image());
        QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("保存完成!!!")});
    }

    // A second copy of the tool beside a running, modified one neither offers nor removes the
    // first one's autosave, and writes its own; once the first has ended without closing, the
    // next copy offers its show back.
    void copiesSideBySideKeepTheirAutosaves()
    {
        QTemporaryDir folder;
        const SettingsLocation location(folder.path(), folder.path());
        const auto start = [&](QList<bool> answers = {}) {
            auto tool = std::make_unique<ToolFixture>(location);
            tool->writeSettings(Unlocked + QStringLiteral("自动保存秒数=1\r\n"));
            tool->messages.answers = answers;
            tool->start();
            return tool;
        };
        const auto edit = [](ToolFixture &tool, int presses) {
            tool.window->globalSettingsWindow().comboBox(QStringLiteral("Combo开机场景"))->setFocus();
            for (int i = 0; i < presses; ++i)
                QTest::keyClick(tool.window->windowHandle(), Qt::Key_Down);
        };

        auto first = start();
        edit(*first, 1);
        const QString firstFile = first->desktop.autosave().recoveryPath();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(firstFile), 10000);
        const QByteArray firstShow = first->image.Fun_BuildImage(*first->show).image;

        auto second = start({false});
        QVERIFY(second->messages.questions.isEmpty());
        const QString secondFile = second->desktop.autosave().recoveryPath();
        QVERIFY(secondFile != firstFile);
        edit(*second, 2);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(secondFile), 10000);
        QCOMPARE(fileBytes(firstFile), firstShow);
        QCOMPARE(fileBytes(secondFile), second->image.Fun_BuildImage(*second->show).image);

        // The first copy ends without its close sequence, as a crash would end it.
        first.reset();
        QVERIFY(QFileInfo::exists(firstFile));
        auto third = start({true});
        QCOMPARE(third->messages.questions, QStringList{ShowAutosave::RecoveryQuestion()});
        QCOMPARE(third->image.Fun_BuildImage(*third->show).image, firstShow);
        QCOMPARE(third->desktop.autosave().recoveryPath(), firstFile);
        QCOMPARE(fileBytes(secondFile), second->image.Fun_BuildImage(*second->show).image);
    }

    // A recovery file found at the start is offered: 是 brings the show back as an unsaved show,
    // 否 removes the file.
    void recoveryIsOfferedAtTheStart_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("decline") << false;
    }
    void recoveryIsOfferedAtTheStart()
    {
        QFETCH(bool, restore);
        QTemporaryDir settings;
        auto left = std::make_unique<ShowData>();
        left->PowerOnScene = 9;
        left->FanAddress[1] = 77;
        DeviceImage image;
        const QString recovery = QDir(settings.path()).filePath(ShowAutosave::FileName());
        QVERIFY(!Fun_SaveShowFile(recovery, *left, image).failed());

        ToolFixture tool{SettingsLocation(settings.path(), settings.path())};
        tool.messages.answers = {restore};
        MainWindow &window = tool.start();
        QCOMPARE(tool.messages.questions, QStringList{QStringLiteral("发现未保存的演出，是否恢复？")});
        QCOMPARE(tool.show->PowerOnScene, restore ? 9 : 0);
        QCOMPARE(tool.desktop.document().isModified(), restore);
        QCOMPARE(QFileInfo::exists(recovery), restore);
        if (restore) {
            QCOMPARE(window.windowTitle(), QStringLiteral("[未连接]TZ-58S A10 *"));
            QCOMPARE(window.globalSettingsWindow().comboBox(QStringLiteral("Combo排风1地址"))->currentText(),
                     QStringLiteral("77"));
            // Closing without saving leaves nothing to recover.
            tool.messages.saveAnswers = {SaveAnswer::Discard};
            tool.messages.answers = {true};
            window.close();
            QVERIFY(!QFileInfo::exists(recovery));
        }
    }
};

QTEST_MAIN(TestWorkSafety)
#include "tst_work_safety.moc"
