// Tests of the program file: its bytes, reading it into another program, wrong or short files,
// step counts the show cannot hold, and failed saves.
#include "show/program_file.h"

#include "show/step_record.h"
#include "step_fixture.h"

#include "../support/file_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tz58;
using namespace tz58::testing;

namespace
{

// A show whose program 7 has three steps, run mode 1 and trigger 2, data in all 200 steps, and
// whose program 42 holds other data.
std::unique_ptr<ShowData> makeShow()
{
    auto show = std::make_unique<ShowData>();
    show->ProgramStepCount[7] = 3;
    show->ProgramRunMode[7] = 1;
    show->ProgramTrigger[7] = 2;
    fillSteps(*show, 7, 1, 200, 1);
    show->ProgramStepCount[42] = 9;
    show->ProgramRunMode[42] = 0;
    show->ProgramTrigger[42] = 1;
    fillSteps(*show, 42, 1, 210, 77);
    show->FixtureStartAddress[3] = 100;
    show->FixtureChannelCount[3] = 12;
    return show;
}

} // namespace

class TestProgramFile : public QObject
{
    Q_OBJECT
private slots:
    // The file must be exactly 858611 bytes: a 10-byte header, then 200 records of 2250 bytes,
    // then zero padding. All 200 steps are written even though program 7 counts only three.
    void savedBytes()
    {
        auto show = makeShow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.TZ58_CX"));
        QCOMPARE(saveProgramFile(path, *show, 7), ProgramFileProblem::None);
        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes.size(), qsizetype(858611));
        // The header is 'P', the step count 3, run mode 1 and trigger 2, with the rest zero. 'P'
        // is the only first byte the loader accepts, as refusedFiles shows.
        QCOMPARE(bytes.left(10), QByteArray("\x50\x03\x01\x02\0\0\0\0\0\0", 10));
        const auto byteAt = [&](qsizetype i) { return int(std::uint8_t(bytes[i])); };
        // Step 1's record starts at 10, step 200's at 10 + 2250 * 199.
        QCOMPARE(byteAt(10), int(show->StepDuration[7][1]));
        // Fixture 56, channel 20 is the highest level cell, so this checks the far end of step 1's
        // level block.
        QCOMPARE(byteAt(10 + StepRecord::levelPos(56, 20)), int(show->ChannelValue(7, 56, 1, 20)));
        const qsizetype last = 10 + StepRecord::Size * 199;
        QCOMPARE(byteAt(last + StepRecord::BassModePos), int(show->StepBassMode[7][200]));
        QCOMPARE(byteAt(last + StepRecord::fadePos(56, 20)), int(show->ChannelFade(7, 56, 200, 20)));
        // 450010 is 10 + 200 * 2250, where the last record ends. The remaining 858611 - 450010 =
        // 408601 bytes must all be zero.
        QCOMPARE(bytes.mid(450010), QByteArray(408601, '\0'));
        // Saving writes exactly what buildProgramBytes produces, so the parse tests below can use
        // that output without touching the disk.
        QCOMPARE(bytes, buildProgramBytes(*show, 7));
    }

    // A file saved from program 7 is loaded into program 42, the context's current program,
    // replacing its different data.
    void readsIntoAnotherProgram()
    {
        auto show = makeShow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.TZ58_CX"));
        QCOMPARE(saveProgramFile(path, *show, 7), ProgramFileProblem::None);

        EditingContext context;
        context.CurrentProgram = 42;
        context.CurrentStep = 5;
        context.CurrentFixture = 3;
        QCOMPARE(loadProgramFile(path, *show, context), ProgramFileProblem::None);

        QCOMPARE(show->ProgramStepCount[42], Integer(3));
        QCOMPARE(show->ProgramRunMode[42], Integer(1));
        QCOMPARE(show->ProgramTrigger[42], Integer(2));
        QCOMPARE(compareSteps(*show, 7, 42, 1, 200), QString());
        // Loading a program with steps moves the current step back to 1. The current fixture and
        // its patch are left alone.
        QCOMPARE(context.CurrentStep, Integer(1));
        QCOMPARE(context.CurrentFixture, Integer(3));
        QCOMPARE(show->FixtureStartAddress[3], Integer(100));
        QCOMPARE(show->FixtureChannelCount[3], Integer(12));
        // Storage steps beyond 200 are not part of the file.
        QCOMPARE(show->StepDuration[42][201], Integer(1 + (201 + 77) % 250));
    }

    // The refused files cover three cases: a first byte other than 'P', a file too short to have a
    // first byte, and a step count byte above 200.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ProgramFileProblem>("message");
        QByteArray valid(ProgramFile::Size, '\0');
        valid[0] = 'P';
        QByteArray other = valid;
        other[0] = 'Q';
        QTest::newRow("first byte Q") << other << ProgramFileProblem::WrongVersion;
        QTest::newRow("first byte 0")
            << QByteArray(ProgramFile::Size, '\0') << ProgramFileProblem::WrongVersion;
        // An empty file reports WrongVersion, not a short-file error, because it has no first byte
        // to check.
        QTest::newRow("empty file") << QByteArray() << ProgramFileProblem::WrongVersion;
        // Four bytes are enough to be refused: the step count is checked from the header before
        // any record is needed.
        QTest::newRow("201 steps") << QByteArray("P\xC9\0\0", 4) << ProgramFileProblem::TooManySteps;
        QTest::newRow("255 steps") << QByteArray("P\xFF\x01\x01", 4) << ProgramFileProblem::TooManySteps;
    }
    // Every refused load must leave program 42's header, its step data and the current step
    // exactly as makeShow left them.
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ProgramFileProblem, message);
        auto show = makeShow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.TZ58_CX"));
        QVERIFY(writeAll(path, bytes));
        EditingContext context;
        context.CurrentProgram = 42;
        context.CurrentStep = 5;
        QCOMPARE(loadProgramFile(path, *show, context), message);

        // makeShow is deterministic, so a fresh show gives the expected values for the cells a
        // refused load must not touch.
        auto untouched = makeShow();
        QCOMPARE(show->ProgramStepCount[42], Integer(9));
        QCOMPARE(show->ProgramRunMode[42], Integer(0));
        QCOMPARE(show->ProgramTrigger[42], Integer(1));
        QCOMPARE(context.CurrentStep, Integer(5));
        for (int s : {1, 2, 200})
            QCOMPARE(show->ChannelValue(42, 9, s, 4), untouched->ChannelValue(42, 9, s, 4));
        QCOMPARE(show->StepDuration[42][1], untouched->StepDuration[42][1]);
    }

    // Files shorter or longer than 858611 bytes still load, as long as the header is valid.
    void shortAndLongFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("currentStep");
        // A file whose header promises 5 steps but holds no records loads with 5 steps and empty
        // step data. The current step becomes 1.
        QTest::newRow("10-byte header") << QByteArray("P\x05\x01\x02\0\0\0\0\0\0", 10) << 5 << 1;
        // A step count of 0 sets the current step to 0 rather than 1.
        QTest::newRow("header only, no steps") << QByteArray("P\0\0\0", 4) << 0 << 0;
        QTest::newRow("200 steps, longer than a file")
            << QByteArray("P\xC8\x00\x00", 4) + QByteArray(900000, '\0') << 200 << 1;
    }
    void shortAndLongFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, steps);
        QFETCH(int, currentStep);
        auto show = makeShow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.TZ58_CX"));
        QVERIFY(writeAll(path, bytes));
        EditingContext context;
        context.CurrentProgram = 42;
        context.CurrentStep = 5;
        QCOMPARE(loadProgramFile(path, *show, context), ProgramFileProblem::None);
        QCOMPARE(int(show->ProgramStepCount[42]), steps);
        QCOMPARE(show->ProgramRunMode[42], Integer(std::uint8_t(bytes[2])));
        QCOMPARE(show->ProgramTrigger[42], Integer(std::uint8_t(bytes[3])));
        QCOMPARE(int(context.CurrentStep), currentStep);
        // Program 42 had data in all its steps. Each step the file does not supply is zeroed, not
        // kept.
        for (int s = 1; s <= 200; ++s)
            QVERIFY2(stepIsZero(*show, 42, s), qPrintable(QStringLiteral("step %1").arg(s)));
    }

    // Parses bytes directly, with no file involved, to show a record cut partway is read up to the
    // cut and zero after it.
    void fileCutInsideARecord()
    {
        auto show = makeShow();
        // The file ends inside step 2's record, right after fixture 3, channel 9's level.
        const int kept = StepRecord::levelPos(3, 9) + 1;
        const QByteArray bytes = buildProgramBytes(*show, 7).left(10 + StepRecord::Size + kept);
        // The source values past the cut are nonzero here, so finding zeros in program 42 proves
        // the cut cleared them and did not just copy zeros.
        QCOMPARE(show->ChannelFade(7, 3, 2, 9), std::int16_t(1));
        QVERIFY(show->ChannelValue(7, 3, 2, 10) != 0);
        EditingContext context;
        context.CurrentProgram = 42;
        QCOMPARE(parseProgramBytes(bytes, *show, context), ProgramFileProblem::None);
        QCOMPARE(compareSteps(*show, 7, 42, 1, 1), QString());
        // The duration sits at the start of each record, so it is inside the kept bytes.
        QCOMPARE(show->StepDuration[42][2], show->StepDuration[7][2]);
        QCOMPARE(show->ChannelValue(42, 3, 2, 9), show->ChannelValue(7, 3, 2, 9));
        // This fade lies past the cut, even though its channel's level was read.
        QCOMPARE(show->ChannelFade(42, 3, 2, 9), std::int16_t(0));
        QCOMPARE(show->ChannelValue(42, 3, 2, 10), std::int16_t(0));
        QCOMPARE(show->ChannelValue(42, 56, 2, 20), std::int16_t(0));
        for (int s = 3; s <= 200; ++s)
            QVERIFY2(stepIsZero(*show, 42, s), qPrintable(QStringLiteral("step %1").arg(s)));
    }

    void bytesBeyondTheFileAreIgnored()
    {
        auto show = makeShow();
        QByteArray bytes = buildProgramBytes(*show, 7);
        // 0x77 appears nowhere in a real file, so any of these 1000 trailing bytes leaking into a
        // step would break the comparison below.
        bytes += QByteArray(1000, char(0x77));
        EditingContext context;
        context.CurrentProgram = 42;
        QCOMPARE(parseProgramBytes(bytes, *show, context), ProgramFileProblem::None);
        QCOMPARE(compareSteps(*show, 7, 42, 1, 200), QString());
    }

    void failedSaveKeepsOldFile()
    {
        auto show = makeShow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.TZ58_CX"));
        const QByteArray old = "an older program file";
        QVERIFY(writeAll(path, old));
        {
            // The 100000-byte limit is below the 858611 bytes a program file needs, so the save
            // must fail. The block ends the limit before the checks after it.
            FileSizeLimit limit(100000);
            QVERIFY(limit.ok());
            QCOMPARE(saveProgramFile(path, *show, 7), ProgramFileProblem::SaveFailed);
        }
        QCOMPARE(readAll(path), old);
        // The failed save leaves no extra file behind in the directory, only the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.TZ58_CX")});

        // The directory does not exist, so the save fails and creates nothing.
        const QString nowhere = dir.filePath(QStringLiteral("missing/p.TZ58_CX"));
        QCOMPARE(saveProgramFile(nowhere, *show, 7), ProgramFileProblem::SaveFailed);
        QVERIFY(!QFile::exists(nowhere));
    }

    void noOpenProgramOrFile()
    {
        auto show = makeShow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.TZ58_CX"));
        // Programs 0 and 131 are refused with NoProgram before any file is created.
        QCOMPARE(saveProgramFile(path, *show, 0), ProgramFileProblem::NoProgram);
        QCOMPARE(saveProgramFile(path, *show, 131), ProgramFileProblem::NoProgram);
        QVERIFY(!QFile::exists(path));

        QCOMPARE(saveProgramFile(path, *show, 7), ProgramFileProblem::None);
        EditingContext context; // CurrentProgram 0
        // A default context has no current program, so even a valid file is refused.
        QCOMPARE(loadProgramFile(path, *show, context), ProgramFileProblem::NoProgram);
        context.CurrentProgram = 42;
        QCOMPARE(loadProgramFile(dir.filePath(QStringLiteral("none.TZ58_CX")), *show, context),
                 ProgramFileProblem::CannotOpen);
        // A directory path cannot be read as a file and also gives CannotOpen. None of these
        // failed loads change program 42.
        QCOMPARE(loadProgramFile(dir.path(), *show, context), ProgramFileProblem::CannotOpen);
        QCOMPARE(show->ProgramStepCount[42], Integer(9));
    }
};

QTEST_GUILESS_MAIN(TestProgramFile)
#include "tst_program_file.moc"
