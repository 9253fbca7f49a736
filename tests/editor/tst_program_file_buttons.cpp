// Tests of the program-file buttons of the editor: saving the open program, reading it into
// another program (the editor then on step 1), a refused file, and cancelled dialogs.
#include "../support/editor_fixture.h"
#include "show/program_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tz58;
using namespace tz58::testing;

// Every slot builds its own EditorFixture, so no show, editor or folder carries over between
// tests.
class TestProgramFileButtons : public QObject
{
    Q_OBJECT
private slots:
    void saveAndReadIntoAnotherProgram()
    {
        EditorFixture t;
        buildProgram(*t.show, 5, 3);
        t.show->ProgramRunMode[5] = 1;
        t.show->ProgramTrigger[5] = 1;
        // Fixture 1 gets four channels here, and the read below must leave that patch as it is.
        patchFixture(*t.show, 1, 1, 4);
        t.open(5, 2);
        const QString path = t.dir.filePath(QStringLiteral("p.TZ58_CX"));
        QVERIFY(t.editor->programFile().saveProgram(path).isEmpty());
        // The file's size is ProgramFile::Size, and an empty returned string means success.
        QCOMPARE(QFileInfo(path).size(), ProgramFile::Size);

        // Opening program 40 leaves step 0; reading the file puts the editor on step 1.
        t.open(40);
        QCOMPARE(int(t.context.CurrentStep), 0);
        QVERIFY(t.editor->programFile().loadProgram(path).isEmpty());
        QCOMPARE(int(t.show->ProgramStepCount[40]), 3);
        QCOMPARE(int(t.show->ProgramRunMode[40]), 1);
        QCOMPARE(int(t.show->ProgramTrigger[40]), 1);
        // Step count, run mode, trigger and levels all come over from program 5.
        QCOMPARE(levelMarks(*t.show, 40, 3), (QList<int>{1, 2, 3}));
        QCOMPARE(int(t.context.CurrentStep), 1);
        // The editor shows the read program.
        QCOMPARE(t.view().stepCountText, QStringLiteral("共3步"));
        QCOMPARE(t.view().currentStepText, QStringLiteral("1"));
        QCOMPARE(t.view().durationText, QString::number(durationMark(1)));
        QVERIFY(t.view().bassVisible);
        QCOMPARE(int(t.show->FixtureChannelCount[1]), 4);
    }

    void wrongVersionKeepsTheProgram()
    {
        EditorFixture t;
        buildProgram(*t.show, 5, 2);
        t.open(5, 2);
        const QString path = t.dir.filePath(QStringLiteral("bad.TZ58_CX"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four bytes that the reader refuses with its version message; program 5 keeps its two
        // steps and the editor its step 2.
        QCOMPARE(file.write(QByteArray("Q\x01\x00\x00", 4)), 4);
        file.close();
        QCOMPARE(t.editor->programFile().loadProgram(path), QStringLiteral("版本信息不对！"));
        QCOMPARE(int(t.show->ProgramStepCount[5]), 2);
        QCOMPARE(int(t.context.CurrentStep), 2);
    }

    // The open program counts as changed after an edit, until it is saved or read, or the edit
    // is taken back; opening a program starts afresh.
    void programModifiedFollowsTheOpenProgram()
    {
        EditorFixture t;
        buildProgram(*t.show, 5, 3);
        patchFixture(*t.show, 1, 1, 4);
        t.open(5, 2);
        ProgramFileButtons &buttons = t.editor->programFile();
        // A freshly opened program is unmodified; the flag compares contents, so setting the level
        // back below clears it again.
        QVERIFY(!buttons.programModified());
        const std::int16_t old = t.show->ChannelValue(5, 1, 2, 1);
        t.show->ChannelValue(5, 1, 2, 1) = std::int16_t(old + 7);
        QVERIFY(buttons.programModified());
        t.show->ChannelValue(5, 1, 2, 1) = old;
        QVERIFY(!buttons.programModified());

        t.show->StepDuration[5][3] = Integer(99);
        QVERIFY(buttons.programModified());
        const QString path = t.dir.filePath(QStringLiteral("p.TZ58_CX"));
        // Saving makes the current contents the unmodified state, as reading the file does below.
        QVERIFY(buttons.saveProgram(path).isEmpty());
        QVERIFY(!buttons.programModified());

        t.show->ProgramStepCount[5] = Integer(1);
        QVERIFY(buttons.programModified());
        QVERIFY(buttons.loadProgram(path).isEmpty());
        QVERIFY(!buttons.programModified());

        // An edit elsewhere in the show is not the program's.
        t.show->PowerOnScene = 4;
        t.show->ChannelValue(6, 1, 1, 1) = 9;
        QVERIFY(!buttons.programModified());
        // Opening program 6 after this edit of program 5 starts afresh, so nothing counts as
        // modified.
        t.show->ProgramStepCount[5] = Integer(2);
        t.open(6);
        QVERIFY(!buttons.programModified());
    }

    void failedSaveIsReported()
    {
        EditorFixture t;
        t.open(5);
        // A folder that does not exist makes the save fail with its error message.
        const QString path = t.dir.filePath(QStringLiteral("missing/folder/p.TZ58_CX"));
        QCOMPARE(t.editor->programFile().saveProgram(path), QStringLiteral("程序文件保存失败！"));
    }

    void cancelledDialogsDoNothing()
    {
        EditorFixture t;
        buildProgram(*t.show, 5, 2);
        t.open(5, 2);
        // An empty path, as from a cancelled dialog, returns no error and changes neither the
        // program nor the step.
        QVERIFY(t.editor->programFile().saveProgram(QString()).isEmpty());
        QVERIFY(t.editor->programFile().loadProgram(QString()).isEmpty());
        QCOMPARE(int(t.context.CurrentStep), 2);
        QCOMPARE(int(t.show->ProgramStepCount[5]), 2);
    }
};

QTEST_GUILESS_MAIN(TestProgramFileButtons)
#include "tst_program_file_buttons.moc"
