// End-to-end tests of "tz58-cli effect": the built program writes an effect into a show file
// made here; the steps in the file it writes, its refusals and its help are checked.
#include "show/device_image.h"
#include "show/show_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tz58;

namespace
{

// Result of one run of the program. exitCode stays -1 when the program did not end normally within
// the wait. In that case out and err stay empty, so any exit-code comparison fails instead of
// passing by chance.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tz58-cli from TZ58_BIN_DIR with `args` and waits up to 60 s. Output is read only
// after the process has finished, so both streams are complete.
Run runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TZ58_BIN_DIR "/tz58-cli"), args);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        // On timeout or crash the process is killed and then waited for, so it is reaped before
        // the QProcess goes out of scope.
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Four RGB fixtures and a moving head (x, y, dimmer, red, green, blue); program 5 has 190 steps.
std::unique_ptr<ShowData> rig()
{
    auto show = std::make_unique<ShowData>();
    for (int f = 1; f <= 4; ++f) {
        // Fixtures 1 to 4 start at 1, 4, 7 and 10 (fixture 4: 1 + 3·3 = 10) with three channels
        // each. That puts fixture 5 right behind them at 13.
        show->FixtureStartAddress[f] = Integer(1 + 3 * (f - 1));
        show->FixtureChannelCount[f] = 3;
        show->ChannelRemark[f][1] = QStringLiteral("r");
        show->ChannelRemark[f][2] = QStringLiteral("g");
        show->ChannelRemark[f][3] = QStringLiteral("b");
    }
    show->FixtureStartAddress[5] = 13;
    show->FixtureChannelCount[5] = 6;
    const QStringList head{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("d"),
                           QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b")};
    for (int c = 1; c <= 6; ++c)
        show->ChannelRemark[5][c] = head[c - 1];
    // The refusal test counts on these 190 steps leaving room for 10 more in this program.
    show->ProgramStepCount[5] = 190;
    // Every existing step gets duration 10, so a changed duration would show up in the loaded
    // file.
    for (int s = 1; s <= 190; ++s)
        show->StepDuration[5][s] = 10;
    return show;
}

} // namespace

class TestCliEffect : public QObject
{
    Q_OBJECT

private slots:
    // Writes the show once into the temporary folder. Every test reads this same file and writes
    // its result under a name of its own, so show_ is never changed between tests.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        show_ = dir_.filePath(QStringLiteral("show.TZ58"));
        // The show is saved with a default DeviceImage.
        QCOMPARE(Fun_SaveShowFile(show_, *rig(), DeviceImage()).kind, ShowProblem::None);
    }

    void writesARainbow()
    {
        const QString out = dir_.filePath(QStringLiteral("rainbow.TZ58"));
        // A rainbow into the empty program 7 on fixtures 1 to 4: 24 steps of duration 5, each with
        // fade set.
        const Run run = runCli({QStringLiteral("effect"), show_, QStringLiteral("--program"),
                                QStringLiteral("7"), QStringLiteral("--fixtures"), QStringLiteral("1-4"),
                                QStringLiteral("--effect"), QStringLiteral("rainbow"),
                                QStringLiteral("--steps"), QStringLiteral("24"), QStringLiteral("--duration"),
                                QStringLiteral("5"), QStringLiteral("--fade"), QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QStringLiteral("wrote 24 steps")));
        auto show = std::make_unique<ShowData>();
        DeviceImage image;
        QCOMPARE(Fun_LoadShowFile(out, *show, image).kind, ShowProblem::None);
        QCOMPARE(int(show->ProgramStepCount[7]), 24);
        for (int s = 1; s <= 24; ++s) {
            QCOMPARE(int(show->StepDuration[7][s]), 5);
            // The argument order is program, fixture, step, channel. This checks the fade flag of
            // fixture 1's first channel on every step.
            QCOMPARE(int(show->ChannelFade(7, 1, s, 1)), 1);
        }
        QCOMPARE(int(show->ChannelValue(7, 1, 1, 1)), 255); // red first
        // With 24 steps, a third of the cycle is 8 steps, so the colour that starts at step 1 on
        // red is on green at step 1 + 8 = 9.
        QCOMPARE(int(show->ChannelValue(7, 1, 9, 2)), 255); // green a third on
        // Channel 4 of fixture 5 is the moving head's red. It was not listed in --fixtures, so it
        // stays 0.
        QCOMPARE(int(show->ChannelValue(7, 5, 1, 4)), 0);   // fixture 5 is not in the list
        QCOMPARE(int(show->ProgramStepCount[5]), 190);      // the other program is as it was
    }

    void writesACircleBehindAStep()
    {
        const QString out = dir_.filePath(QStringLiteral("circle.TZ58"));
        // No --fixtures is given here. The circle lands on fixture 5, the only fixture with x and
        // y channels.
        const Run run =
            runCli({QStringLiteral("effect"), show_, QStringLiteral("--program"), QStringLiteral("5"),
                    QStringLiteral("--effect"), QStringLiteral("circle"), QStringLiteral("--steps"),
                    QStringLiteral("4"), QStringLiteral("--centre"), QStringLiteral("100,120"),
                    QStringLiteral("--size"), QStringLiteral("50,40"), QStringLiteral("--place"),
                    QStringLiteral("after:2"), QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 0);
        auto show = std::make_unique<ShowData>();
        DeviceImage image;
        QCOMPARE(Fun_LoadShowFile(out, *show, image).kind, ShowProblem::None);
        // Four new steps after step 2 make 190 + 4 = 194; they occupy steps 3 to 6.
        QCOMPARE(int(show->ProgramStepCount[5]), 194);
        // The first new step is at the centre plus the x size: 100 + 50 = 150, with y at the
        // centre, 120.
        QCOMPARE(int(show->ChannelValue(5, 5, 3, 1)), 150);
        QCOMPARE(int(show->ChannelValue(5, 5, 3, 2)), 120);
        // The next step is at y 120 + 40 = 160, a quarter turn on.
        QCOMPARE(int(show->ChannelValue(5, 5, 4, 2)), 160);
    }

    void refusesTooManySteps()
    {
        const QString out = dir_.filePath(QStringLiteral("refused.TZ58"));
        // Appending a 24-step chase to program 5, which already has 190 steps, is expected to be
        // refused with exit code 1.
        const Run run = runCli({QStringLiteral("effect"), show_, QStringLiteral("--program"),
                                QStringLiteral("5"), QStringLiteral("--effect"), QStringLiteral("chase"),
                                QStringLiteral("--steps"), QStringLiteral("24"), QStringLiteral("--place"),
                                QStringLiteral("append"), QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("needs 24 steps")) &&
                     run.err.contains(QStringLiteral("room for 10")),
                 qPrintable(run.err));
        // A refusal leaves no output file behind.
        QVERIFY(!QFile::exists(out));
    }

    // In these rows, exit code 2 goes with arguments the command rejects on their own (unknown
    // effect, zero duration, unreadable colour, missing --program). Exit code 1 goes with
    // arguments that are well formed but do not suit the effect or the rig. `says` is a piece of
    // the expected message on standard error.
    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // The output name is relative, so it resolves against the working directory the test
        // shares with the child; the check after each row looks there.
        const QStringList base{QStringLiteral("--program"), QStringLiteral("7"), QStringLiteral("-o"),
                               QStringLiteral("x.TZ58")};
        QTest::newRow("unknown effect")
            << base + QStringList{QStringLiteral("--effect"), QStringLiteral("fire")} << 2
            << QStringLiteral("unknown effect");
        QTest::newRow("duration 0") << base + QStringList{QStringLiteral("--effect"), QStringLiteral("chase"),
                                                          QStringLiteral("--duration"), QStringLiteral("0")}
                                    << 2 << QStringLiteral("--duration");
        QTest::newRow("bad colour") << base + QStringList{QStringLiteral("--effect"), QStringLiteral("fade"),
                                                          QStringLiteral("--colours"),
                                                          QStringLiteral("FF0000,blue")}
                                    << 2 << QStringLiteral("no colour");
        QTest::newRow("one colour for a fade")
            << base + QStringList{QStringLiteral("--effect"), QStringLiteral("fade"),
                                  QStringLiteral("--colours"), QStringLiteral("FF0000")}
            << 1 << QStringLiteral("2..8 colours");
        QTest::newRow("a circle without a moving head")
            << base + QStringList{QStringLiteral("--effect"), QStringLiteral("circle"),
                                  QStringLiteral("--fixtures"), QStringLiteral("1-4")}
            << 1 << QStringLiteral("x and a y channel");
        QTest::newRow("no program") << QStringList{QStringLiteral("--effect"), QStringLiteral("chase"),
                                                   QStringLiteral("-o"), QStringLiteral("x.TZ58")}
                                    << 2 << QStringLiteral("--program");
    }
    void refusesBadArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        // The show path always follows "effect" and comes before the row's arguments.
        const Run run = runCli(QStringList{QStringLiteral("effect"), show_} + args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // No row may leave the relative output file behind.
        QVERIFY(!QFile::exists(QStringLiteral("x.TZ58")));
    }

    void refusesADamagedShowFile()
    {
        QFile whole(show_);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QString cut = dir_.filePath(QStringLiteral("cut.TZ58"));
        QFile part(cut);
        QVERIFY(part.open(QIODevice::WriteOnly));
        // Keeps only the first half of the saved show's bytes, so loading it has to fail.
        part.write(whole.read(whole.size() / 2));
        part.close();
        const QString out = dir_.filePath(QStringLiteral("from-cut.TZ58"));
        const Run run =
            runCli({QStringLiteral("effect"), cut, QStringLiteral("--program"), QStringLiteral("7"),
                    QStringLiteral("--effect"), QStringLiteral("chase"), QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 1);
        // The error names the file that could not be read.
        QVERIFY2(run.err.contains(cut), qPrintable(run.err));
        QVERIFY(!QFile::exists(out));
    }

    void helpListsEffectsAndOptions()
    {
        // Help exits 0 and must name every listed effect and option on standard output.
        const Run run = runCli({QStringLiteral("effect"), QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        for (const char *word : {"chase", "rainbow", "fade", "strobe", "breathe", "twinkle", "wipe", "circle",
                                 "eight", "line", "--steps", "--direction", "--place", "--seed"})
            QVERIFY2(run.out.contains(QLatin1StringView(word)), word);
    }

private:
    // Removed with the test object, together with every file the tests wrote into it.
    QTemporaryDir dir_;
    QString show_;
};

// A main without a GUI, since every test only runs processes and reads files.
QTEST_GUILESS_MAIN(TestCliEffect)
#include "tst_cli_effect.moc"
