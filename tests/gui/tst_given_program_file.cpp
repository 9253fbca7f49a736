// Tests of a file named on the desktop tool's command line (a double click on it), through the
// main window's openGivenFile as main() calls it: a program file is read into the program edited
// last (program 1 when none was) as "读取程序文件" reads it, as one undo step that makes the show
// modified; a refused or missing file changes nothing; a show file still opens as a show.
#include "editor/widgets/program_editor_window.h"
#include "show/program_file.h"
#include "show/show_document.h"
#include "show/show_file.h"
#include "show/show_history.h"
#include "tool_fixture.h"

#include <memory>

using namespace tz58;
using namespace tz58::test;

namespace
{

// A program of three steps with levels of its own, as a program file holds it.
QByteArray programBytes(char first = ProgramFile::Magic)
{
    auto source = std::make_unique<ShowData>();
    constexpr int Program = 9;
    source->ProgramStepCount[Program] = 3;
    source->ProgramRunMode[Program] = 1;
    source->ProgramTrigger[Program] = 2;
    for (int s = 1; s <= 3; ++s) {
        source->StepDuration[Program][s] = Integer(20 * s);
        source->ChannelValue(Program, 1, s, 1) = std::int16_t(40 + s);
        source->ChannelValue(Program, 2, s, 5) = std::int16_t(200 + s);
    }
    QByteArray bytes = buildProgramBytes(*source, Program);
    bytes[0] = first;
    return bytes;
}

struct Rig {
    ToolFixture tool;
    MainWindow &window = tool.start();
    ShowDocument &document = tool.desktop.document();
    ShowHistory &history = tool.desktop.history();

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = tool.dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }
    bool holdsTheFile(int program) const
    {
        const ShowData &show = *tool.show;
        return show.ProgramStepCount[program] == 3 && show.ProgramRunMode[program] == 1 &&
               show.ProgramTrigger[program] == 2 && show.StepDuration[program][2] == 40 &&
               show.ChannelValue(program, 1, 3, 1) == 43 && show.ChannelValue(program, 2, 1, 5) == 201;
    }
    bool editorOpenOn(int program) const
    {
        return window.dockedWindow() == &window.programEditorWindow() &&
               tool.editor.EditorMode == EditorModeEditing && tool.editing.CurrentProgram == program;
    }
};

} // namespace

class TestGivenProgramFile : public QObject
{
    Q_OBJECT
private slots:
    // The file goes into the program edited last, or program 1 at start; either ending's case.
    void programFileIsReadIntoTheProgramEditedLast_data()
    {
        QTest::addColumn<int>("editedBefore"); // 0: none since the start
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("program");
        QTest::newRow("at start") << 0 << "程序 一.TZ58_CX" << 1;
        QTest::newRow("lower-case ending") << 0 << "p.tz58_cx" << 1;
        QTest::newRow("after editing program 30") << 30 << "p.TZ58_CX" << 30;
        QTest::newRow("after a fixed scene") << 121 << "p.TZ58_CX" << 121;
    }
    void programFileIsReadIntoTheProgramEditedLast()
    {
        QFETCH(int, editedBefore);
        QFETCH(QString, name);
        QFETCH(int, program);
        Rig rig;
        if (editedBefore) {
            rig.window.Fun_进入程序编辑(OpenProgramRequest{QStringLiteral("edited"), editedBefore, false});
            rig.window.CD场景编辑_Click();
            rig.history.restart();
        }
        const QString path = rig.write(name, programBytes());
        QVERIFY(!path.isEmpty());
        QVERIFY(!rig.document.isModified());

        rig.window.openGivenFile(path);
        QVERIFY(rig.editorOpenOn(program));
        QVERIFY(rig.holdsTheFile(program));
        QCOMPARE(rig.tool.editing.CurrentStep, 1);
        QVERIFY(rig.tool.messages.shown.isEmpty());
        QVERIFY(rig.tool.messages.questions.isEmpty());
        QVERIFY(rig.tool.dialogs.calls.isEmpty());
        QVERIFY(rig.document.isModified());
        // The show is the one it was, only the program changed.
        QVERIFY(rig.document.filePath().isEmpty());

        // One step: 撤销 takes the read back and the show is as it was stored; 重做 reads it again.
        QVERIFY(rig.history.canUndo());
        rig.history.undo();
        QCOMPARE(rig.tool.show->ProgramStepCount[program], 0);
        QCOMPARE(rig.tool.show->ChannelValue(program, 1, 3, 1), 0);
        QVERIFY(!rig.document.isModified());
        rig.history.redo();
        QVERIFY(rig.holdsTheFile(program));
        QVERIFY(rig.document.isModified());
    }

    // A modified show keeps its edits: the read comes on top of them, and 撤销 takes back the
    // read alone.
    void readIntoAModifiedShowKeepsItsEdits()
    {
        Rig rig;
        rig.tool.show->PowerOnScene = 6;
        rig.history.commit();
        QVERIFY(rig.document.isModified());
        const int stepsBefore = rig.history.steps();
        const QString path = rig.write(QStringLiteral("p.TZ58_CX"), programBytes());

        rig.window.openGivenFile(path);
        QVERIFY(rig.tool.messages.questions.isEmpty());
        QVERIFY(rig.holdsTheFile(1));
        QCOMPARE(rig.tool.show->PowerOnScene, 6);
        QVERIFY(rig.document.isModified());

        QVERIFY(rig.history.steps() > stepsBefore);
        rig.history.undo();
        QCOMPARE(rig.tool.show->ProgramStepCount[1], 0);
        QCOMPARE(rig.tool.show->PowerOnScene, 6);
        QVERIFY(rig.document.isModified());
    }

    // A file the editor refuses, or one that is not there, is told as "读取程序文件" tells it; the
    // program, the show's state and the history stay as they were.
    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at the path
        QTest::addColumn<QString>("message");
        QTest::newRow("first byte wrong") << programBytes('Q') << "版本信息不对！";
        QTest::newRow("a show file named .TZ58_CX") << QByteArray(4000, '\x16') << "版本信息不对！";
        QTest::newRow("missing file") << QByteArray() << "程序文件打不开！";
    }
    void refusedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Rig rig;
        // A program the editor opens as it is (durations set, so its refresh tidies nothing).
        rig.tool.show->ProgramStepCount[1] = 2;
        rig.tool.show->StepDuration[1][1] = 25;
        rig.tool.show->StepDuration[1][2] = 25;
        rig.tool.show->ChannelValue(1, 1, 1, 1) = 77;
        rig.history.restart();
        const QString path = bytes.isEmpty() ? rig.tool.dir.filePath(QStringLiteral("gone.TZ58_CX"))
                                             : rig.write(QStringLiteral("bad.TZ58_CX"), bytes);
        QVERIFY(!path.isEmpty());

        rig.window.openGivenFile(path);
        QCOMPARE(rig.tool.messages.shown, QStringList{message});
        QCOMPARE(rig.tool.show->ProgramStepCount[1], 2);
        QCOMPARE(rig.tool.show->ChannelValue(1, 1, 1, 1), 77);
        QVERIFY(!rig.document.isModified());
        QVERIFY(!rig.history.canUndo());
    }

    // A show file given the same way still opens as a show, not as a program.
    void showFileStillOpensAsAShow()
    {
        Rig rig;
        auto other = std::make_unique<ShowData>();
        other->PowerOnScene = 9;
        const QString path = rig.tool.dir.filePath(QStringLiteral("演出.TZ58"));
        QVERIFY(!Fun_SaveShowFile(path, *other, rig.tool.image).failed());

        rig.window.openGivenFile(path);
        QCOMPARE(rig.tool.show->PowerOnScene, 9);
        QCOMPARE(rig.document.filePath(), path);
        QVERIFY(rig.window.dockedWindow() != &rig.window.programEditorWindow());
        QVERIFY(rig.tool.messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestGivenProgramFile)
#include "tst_given_program_file.moc"
