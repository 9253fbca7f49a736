// Tests of the menu entries " 保存到电脑 " and " 读取电脑文件 " with the dialogs replaced: what is
// written, what is shown, and what is in front after a load.
#include "app/download_window.h"
#include "editor/widgets/program_editor_window.h"
#include "scenes/widgets/global_settings_window.h"
#include "show/show_file.h"
#include "tool_fixture.h"
#include "ui/choice_box_widget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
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

MainWindow &unlockedTool(ToolFixture &tool)
{
    return tool.startUnlocked();
}

} // namespace

class TestShowFileMenu : public QObject
{
    Q_OBJECT
private slots:
    void saveThenLoadThroughTheMenu()
    {
        ToolFixture tool;
        MainWindow &window = unlockedTool(tool);
        tool.show->FanAddress[2] = 40;
        tool.show->AirConLowLevels[3] = 128;
        tool.dialogs.savePath = tool.dir.filePath(QStringLiteral("room"));
        tool.action(QStringLiteral("CD保存到电脑"))->trigger();
        const QString saved = tool.dir.filePath(QStringLiteral("room.TZ58"));
        QCOMPARE(tool.messages.shown, QStringList{QStringLiteral("保存完成!!!")});
        const QByteArray bytes = fileBytes(saved);
        QCOMPARE(bytes, tool.image.Fun_BuildImage(*tool.show).image);

        // Edit, load the saved show back.
        tool.show->FanAddress[2] = 7;
        tool.show->AirConLowLevels[3] = 1;
        window.Fun_DockWindow(&window.downloadWindow());
        tool.dialogs.openPath = saved;
        // The edits are dropped at the question before the load.
        tool.messages.saveAnswers = {SaveAnswer::Discard};
        tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        QCOMPARE(tool.messages.questions, QStringList{QStringLiteral("演出已修改，是否保存？")});
        QCOMPARE(tool.dialogs.calls, (QStringList{QStringLiteral("save TZ58"), QStringLiteral("open TZ58")}));
        QCOMPARE(tool.messages.shown.size(), 1);
        QCOMPARE(tool.show->FanAddress[2], 40);
        QCOMPARE(tool.show->AirConLowLevels[3], 128);
        // The load ends in the scene window; the global settings show the loaded values.
        QCOMPARE(window.dockedWindow()->objectName(), QStringLiteral("Form场景选择"));
        tool.action(QStringLiteral("CD全局设置"))->trigger();
        GlobalSettingsWindow &settings = window.globalSettingsWindow();
        QCOMPARE(settings.comboBox(QStringLiteral("Combo排风2地址"))->currentText(), QStringLiteral("40"));
        QCOMPARE(settings.comboBox(QStringLiteral("Combo空调低风_3"))->currentText(), QStringLiteral("128"));

        // Saving the loaded show again gives the same bytes.
        tool.dialogs.savePath = tool.dir.filePath(QStringLiteral("again.TZ58"));
        tool.action(QStringLiteral("CD保存到电脑"))->trigger();
        QCOMPARE(fileBytes(tool.dir.filePath(QStringLiteral("again.TZ58"))), bytes);
    }

    void failuresAreShownAndChangeNothing()
    {
        ToolFixture tool;
        MainWindow &window = unlockedTool(tool);
        window.Fun_DockWindow(&window.downloadWindow());
        tool.show->PowerOnScene = 6;
        // Part of the set-up: the show counts as unmodified, so nothing is asked before a load.
        tool.desktop.history().restart();

        // A file that is not a show: its message, the show and the window in front stay.
        const QString bad = tool.dir.filePath(QStringLiteral("bad.TZ58"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, '\x7f'));
        file.close();
        tool.dialogs.openPath = bad;
        tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        QCOMPARE(tool.messages.shown, QStringList{QStringLiteral("文件不是有效的演出文件！")});
        QCOMPARE(tool.show->PowerOnScene, 6);
        QCOMPARE(window.dockedWindow()->objectName(), QStringLiteral("Form下载上传"));

        // A save into a folder that does not exist: its message and never the success text.
        tool.messages.shown.clear();
        tool.dialogs.savePath = tool.dir.filePath(QStringLiteral("missing/room"));
        tool.action(QStringLiteral("CD保存到电脑"))->trigger();
        QCOMPARE(tool.messages.shown.size(), 1);
        QVERIFY(tool.messages.shown.first().startsWith(QStringLiteral("无法创建文件")));

        // Cancelled dialogs do nothing.
        tool.messages.shown.clear();
        tool.dialogs.openPath.clear();
        tool.dialogs.savePath.clear();
        tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        tool.action(QStringLiteral("CD保存到电脑"))->trigger();
        QVERIFY(tool.messages.shown.isEmpty());
        QCOMPARE(window.dockedWindow()->objectName(), QStringLiteral("Form下载上传"));
    }

    // A load leaves nothing of the show before it: not its channel remarks where the new show
    // has none, and not its fixture in the editor's patch fields, which "设置" would otherwise
    // write into the new show.
    void aLoadLeavesNothingOfTheOldShowInTheEditor()
    {
        ToolFixture tool;
        MainWindow &window = unlockedTool(tool);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto showFile = [&](const QString &name, int address, const QStringList &remarks) {
            auto show = std::make_unique<ShowData>();
            show->FixtureStartAddress[1] = Integer(address);
            show->FixtureChannelCount[1] = 3;
            show->FixtureRemark[1] = remarks.isEmpty() ? QString() : QStringLiteral("前灯");
            for (int c = 1; c <= int(remarks.size()); ++c)
                show->ChannelRemark[1][c] = remarks.at(c - 1);
            show->ProgramStepCount[7] = 1;
            show->StepDuration[7][1] = 10;
            const QString path = tool.dir.filePath(name);
            return Fun_SaveShowFile(path, *show, tool.image).failed() ? QString() : path;
        };
        const QString coloured = showFile(QStringLiteral("4.TZ58"), 1, {"r", "g", "b"});
        const QString plain = showFile(QStringLiteral("2.TZ58"), 10, {});
        const QByteArray plainBytes = fileBytes(plain);
        const auto key = [&](int k, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(window.windowHandle(), Qt::Key(k), modifiers);
        };
        const auto click = [&](QWidget *w) {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              w->mapTo(&window, w->rect().center()));
        };
        const auto openEditor = [&] {
            window.Fun_进入程序编辑({QStringLiteral("快拍程序 7"), 7, false});
            return &window.programEditorWindow();
        };
        tool.messages.saveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};

        tool.dialogs.openPath = coloured;
        key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(tool.desktop.document().filePath(), coloured);
        ProgramEditorWindow *editor = openEditor();
        click(control<QPushButton>(*editor, QStringLiteral("Command灯具_1")));
        QCOMPARE(control<QLineEdit>(*editor, QStringLiteral("Text通道备注_1"))->text(), QStringLiteral("r"));
        QCOMPARE(control<QLineEdit>(*editor, QStringLiteral("Text灯具备注"))->text(), QStringLiteral("前灯"));
        QCOMPARE(control<QComboBox>(*editor, QStringLiteral("Combo起始地址"))->currentText(),
                 QStringLiteral("1"));

        tool.dialogs.openPath = plain;
        key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(tool.desktop.document().filePath(), plain);
        editor = openEditor();
        // No fixture is chosen in the new show: the fields are empty, and "设置" does nothing.
        QCOMPARE(control<QComboBox>(*editor, QStringLiteral("Combo起始地址"))->currentText(), QString());
        QCOMPARE(control<QComboBox>(*editor, QStringLiteral("Combo通道数"))->currentText(), QString());
        QCOMPARE(control<QLineEdit>(*editor, QStringLiteral("Text灯具备注"))->text(), QString());
        QVERIFY(!control<QPushButton>(*editor, QStringLiteral("Command设定地址"))->isEnabled());
        click(control<QPushButton>(*editor, QStringLiteral("Command设定地址")));
        QCOMPARE(tool.show->FixtureStartAddress[1], Integer(10));
        QCOMPARE(tool.show->FixtureRemark[1], QString());
        // The fixture shows the new show's (empty) channel remarks, not the old show's.
        click(control<QPushButton>(*editor, QStringLiteral("Command灯具_1")));
        QCOMPARE(control<QComboBox>(*editor, QStringLiteral("Combo起始地址"))->currentText(),
                 QStringLiteral("10"));
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(control<QLineEdit>(*editor, QStringLiteral("Text通道备注_%1").arg(c))->text(),
                     QString());
        QVERIFY(!tool.desktop.document().isModified());
        // Saved, it is the file loaded, byte for byte.
        tool.messages.shown.clear();
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(tool.messages.shown, QStringList{QStringLiteral("保存完成!!!")});
        QCOMPARE(fileBytes(plain), plainBytes);
    }

    void lockedEntriesDoNothing()
    {
        ToolFixture tool;
        tool.start();
        tool.dialogs.savePath = tool.dir.filePath(QStringLiteral("room"));
        tool.action(QStringLiteral("CD保存到电脑"))->trigger();
        tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        QVERIFY(tool.dialogs.calls.isEmpty());
    }
};

QTEST_MAIN(TestShowFileMenu)
#include "tst_show_file_menu.moc"
