// End-to-end tests of tz58-cli: the built program is run on show and JSON files made here, and
// its output, the files it writes and its exit status are checked.
#include "../support/text_checks.h"
#include "e2e_support.h"
#include "show/device_image.h"
#include "show/show_file.h"
#include "show/show_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace tz58;
using tz58::test::hasChinese;

namespace
{

// Holds one run of tz58-cli. The exit code stays -1 and both outputs stay empty when the program
// did not start, hung, or ended by a signal, so any check on `exitCode` then fails.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs tz58-cli with `input` on its standard input, under a file-size limit (ulimit -f) when
// one is given.
Run runCli(const QStringList &args, rlim_t fileSizeLimit = RLIM_INFINITY, const QByteArray &input = {})
{
    QProcess process;
    // With RLIM_INFINITY no child modifier is installed, so the child keeps whatever file-size
    // limit the test process itself has.
    if (fileSizeLimit != RLIM_INFINITY)
        e2e::runUnderFileSizeLimit(process, fileSizeLimit);
    // The path is formed by joining string literals, so TZ58_BIN_DIR must expand to a string
    // literal.
    process.start(QStringLiteral(TZ58_BIN_DIR "/tz58-cli"), args);
    // Closing the write channel gives the child end-of-file on standard input. Without it, a
    // command that reads "-" would wait for more input until the 60-second timeout. Input is
    // written only when the start succeeded.
    if (process.waitForStarted(30000)) {
        process.write(input);
        process.closeWriteChannel();
    }
    Run run;
    // A timeout or an abnormal end, such as death by a signal, counts as failure here. The process
    // is killed and reaped so no child outlives the test, and the caller gets the default Run.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        qWarning("tz58-cli did not finish normally: %s", qPrintable(args.join(u' ')));
        return run;
    }
    // Standard output and standard error are read separately, only after the process has finished,
    // so the tests can require one of them to be exactly empty.
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Two patched fixtures (one at an address above 255), two programs with four steps in all, one
// scene with programs, and a fixture that has channels but no address.
std::unique_ptr<ShowData> smallShow()
{
    // `infoPrintsSummary` expects these counts from this show: fixtures 1 and 9 are patched, and
    // fixture 10 is not counted because it has no start address. Programs 1 and 101 have steps,
    // giving 3 + 1 = 4 steps in all, and one scene has programs.
    auto show = std::make_unique<ShowData>();
    ShowData &s = *show;
    s.FixtureStartAddress[1] = 1;
    s.FixtureChannelCount[1] = 3;
    s.FixtureRemark[1] = QStringLiteral("前灯");
    s.ChannelRemark[1][1] = QStringLiteral("红");
    // An address above 255 cannot fit in one byte, and `exportWritesJsonToStdoutOrFile` checks
    // that "startAddress": 300 comes through.
    s.FixtureStartAddress[9] = 300;
    s.FixtureChannelCount[9] = 20;
    s.FixtureChannelCount[10] = 6;
    s.ProgramStepCount[1] = 3;
    for (int st = 1; st <= 3; ++st) {
        s.StepDuration[1][st] = Integer(st * 5);
        s.ChannelValue(1, 1, st, st) = 255;
        // Fixture 9 has 20 channels, so channel 20 is its last one. It gets the values 1, 2 and 3
        // on steps 1 to 3.
        s.ChannelValue(1, 9, st, 20) = std::int16_t(st);
    }
    s.ChannelFade(1, 1, 2, 2) = 1;
    s.ProgramStepCount[101] = 1;
    s.StepDuration[101][1] = 250;
    s.SceneNoBassSwitch[2][1] = 1;
    s.SceneFullOverlay[2][1] = 1;
    // A fan address above 255, set beside the fixture data so the round trip in
    // `importRebuildsTheShowFile` covers it too.
    s.FanAddress[1] = 400;
    return show;
}

// Returns an empty array both when the file cannot be opened and when it is empty. Callers that
// need content check for emptiness themselves.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates an existing file. The result is true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The JSON a correct export of the show file gives.
QByteArray expectedExport(const QString &showPath)
{
    // The show is loaded and exported with the library in this process, so the CLI's output is
    // compared with what `ShowJson` itself gives for the same file. The result is empty when
    // loading fails.
    auto show = std::make_unique<ShowData>();
    DeviceImage image;
    if (Fun_LoadShowFile(showPath, *show, image).failed())
        return QByteArray();
    return ShowJson::exportShow(*show);
}

} // namespace

// All slots share `dir_` and the files `initTestCase` writes there. Later slots read small.TZ58,
// partial.json, bad.json, broken.json, longremark.json and big.json by name.
class TestCli : public QObject
{
    Q_OBJECT
private:
    // The temporary directory and everything written into it are removed when the test object is
    // destroyed.
    QTemporaryDir dir_;
    QString show_;

    // Names are taken as Latin-1 and joined under the temporary directory, so every file the tests
    // make stays inside it.
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(QFile::exists(QStringLiteral(TZ58_BIN_DIR "/tz58-cli")));
        show_ = path("small.TZ58");
        DeviceImage image;
        const auto show = smallShow();
        // Non-zero reserved bytes make the export carry a "reserved" array beginning with 7, which
        // `exportWritesJsonToStdoutOrFile` checks. They also let the import round trip show that
        // these bytes survive.
        show->reservedSettings[0] = 7;
        show->reservedSettings[62] = 200;
        // Only `kind` is compared. The saved file is the reference that the CLI's export and
        // import results are checked against.
        QCOMPARE(Fun_SaveShowFile(show_, *show, image).kind, ShowProblem::None);
        // Five bytes, which the CLI must reject with "too short to be a show file".
        QVERIFY(writeFile(path("notashow.TZ58"), "hello"));
        // A partial JSON show: everything it leaves out is 0.
        QVERIFY(writeFile(path("partial.json"), R"({"format": "tz58-show", "version": 1,
            "fixtures": [{"fixture": 2, "startAddress": 500, "channelCount": 2}],
            "programs": [{"program": 3, "steps": [{"duration": 10, "levels": {"2": [0, 255]}}]}]})"));
        // Indices in error paths count from 0. `programs[3]` is the fourth entry (program 4),
        // `steps[7]` is its eighth step, and `levels["12"][4]` is the fifth level of fixture 12,
        // whose value 300 lies outside 0..255.
        QVERIFY(writeFile(path("bad.json"), R"({"format": "tz58-show", "version": 1,
            "fixtures": [{"fixture": 12, "startAddress": 100, "channelCount": 6}],
            "programs": [{"program": 1}, {"program": 2}, {"program": 3},
                         {"program": 4, "steps": [{}, {}, {}, {}, {}, {}, {}, {"levels": {"12": [0, 0, 0, 0, 300]}}]}]})"));
        // The text is 11 bytes long: "{" is 1, "\"format\"" brings it to 9, ":" to 10 and the
        // space to 11. The JSON therefore ends inside an object at byte 11, as
        // `failuresReportOneLine` expects.
        QVERIFY(writeFile(path("broken.json"), "{\"format\": "));
        // A fixture remark of 11 characters, one more than an image keeps.
        QVERIFY(writeFile(path("longremark.json"), R"({"format": "tz58-show", "version": 1,
            "fixtures": [{"fixture": 1, "startAddress": 1, "channelCount": 3, "remark": "前灯前灯前灯前灯前灯前"}]})"));
        // 56 fixtures of 20 channels and 3,000 empty steps do not fit an image.
        QByteArray big = R"({"format": "tz58-show", "version": 1, "fixtures": [)";
        // 56 fixtures of 20 channels each are written, all starting at address 1.
        for (int f = 1; f <= 56; ++f)
            big += QByteArray(f > 1 ? ", " : "") + "{\"fixture\": " + QByteArray::number(f) +
                   ", \"startAddress\": 1, \"channelCount\": 20}";
        big += "], \"programs\": [";
        // Each of the 15 programs gets 199 "{}, " followed by one "{}", which is 200 empty steps,
        // so 15 × 200 = 3,000 steps.
        for (int p = 1; p <= 15; ++p)
            big += QByteArray(p > 1 ? ", " : "") + "{\"program\": " + QByteArray::number(p) +
                   ", \"steps\": [" + QByteArray("{}, ").repeated(199) + "{}]}";
        big += "]}";
        QVERIFY(writeFile(path("big.json"), big));
    }

    // The reported image length equals the size of the file, so the show file is expected to hold
    // the image bytes and nothing more.
    void infoPrintsSummary()
    {
        const Run run = runCli({"info", show_});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QByteArray expected = "image length: " + QByteArray::number(QFileInfo(show_).size()) +
                                    " bytes\n"
                                    "patched fixtures: 2\n"
                                    "programs with steps: 2\n"
                                    "total steps: 4\n"
                                    "scenes with programs: 1\n";
        QCOMPARE(run.out, expected);
    }

    // The export is checked three ways: to standard output, with "-o FILE", and with
    // "--output=FILE" placed before the show path. All three must give the same bytes.
    void exportWritesJsonToStdoutOrFile()
    {
        const QByteArray expected = expectedExport(show_);
        QVERIFY(expected.contains("\"startAddress\": 300"));
        QVERIFY(expected.contains("\"reserved\": [7, "));

        const Run toStdout = runCli({"export", show_});
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(toStdout.err, QByteArray());
        QCOMPARE(toStdout.out, expected);

        const QString jsonPath = path("export.json");
        const Run toFile = runCli({"export", show_, "-o", jsonPath});
        QCOMPARE(toFile.exitCode, 0);
        QCOMPARE(toFile.out, QByteArray());
        QCOMPARE(toFile.err, QByteArray());
        QCOMPARE(readFile(jsonPath), expected);

        const Run longOption = runCli({"export", "--output=" + path("export2.json"), show_});
        QCOMPARE(longOption.exitCode, 0);
        QCOMPARE(readFile(path("export2.json")), expected);
    }

    // Importing the JSON export must rebuild a file byte-for-byte equal to the original. Then
    // partial.json, which names only fixture 2 and program 3 with one step, must give a show whose
    // other fields are empty.
    void importRebuildsTheShowFile()
    {
        const QString jsonPath = path("roundtrip.json");
        QVERIFY(writeFile(jsonPath, expectedExport(show_)));
        const QString rebuilt = path("rebuilt.TZ58");
        const Run run = runCli({"import", jsonPath, "-o", rebuilt});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(readFile(rebuilt), readFile(show_));

        const QString partial = path("partial.json");
        QCOMPARE(runCli({"import", partial, "-o", path("partial.TZ58")}).exitCode, 0);
        const Run info = runCli({"info", path("partial.TZ58")});
        QCOMPARE(info.exitCode, 0);
        QVERIFY2(info.out.contains("patched fixtures: 1\nprograms with steps: 1\ntotal steps: 1\n"
                                   "scenes with programs: 0\n"),
                 info.out.constData());
    }

    // Arguments that contain a dot are file names and are made absolute by the test. An empty
    // `inputFile` means nothing is fed to standard input.
    void dashIsStandardInputOrOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("inputFile");    // fed to standard input
        QTest::addColumn<QString>("expectedFile"); // what standard output must hold
        QTest::newRow("export from stdin") << QStringList{"export", "-"} << "small.TZ58"
                                           << "export.json";
        QTest::newRow("export -o -") << QStringList{"export", "small.TZ58", "-o", "-"} << ""
                                     << "export.json";
        QTest::newRow("import from stdin to stdout") << QStringList{"import", "-", "-o", "-"} << "export.json"
                                                     << "small.TZ58";
        QTest::newRow("import file to stdout") << QStringList{"import", "export.json", "-o", "-"} << ""
                                               << "small.TZ58";
    }
    void dashIsStandardInputOrOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, inputFile);
        QFETCH(QString, expectedFile);
        // export.json is rewritten in every row, so rows do not depend on what another slot left
        // in the directory.
        QVERIFY(writeFile(path("export.json"), expectedExport(show_)));
        // "-" and "-o" contain no dot and stay as they are. File names such as small.TZ58 become
        // paths inside the temporary directory.
        for (QString &arg : args)
            if (arg.contains(QLatin1Char('.')))
                arg = dir_.filePath(arg);
        const QByteArray input = inputFile.isEmpty() ? QByteArray() : readFile(dir_.filePath(inputFile));
        const Run run = runCli(args, RLIM_INFINITY, input);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QByteArray expected = readFile(dir_.filePath(expectedFile));
        // An empty expected file would make the next check pass against empty output, so it is
        // rejected first.
        QVERIFY(!expected.isEmpty());
        // This is an exact byte comparison, covering both the JSON text and the binary show image
        // written to standard output.
        QVERIFY(run.out == expected);
    }

    void dashInputIsChecked_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("export: not a show") << QStringList{"export", "-"} << QByteArray("hello");
        QTest::newRow("export: nothing") << QStringList{"export", "-"} << QByteArray();
        // One zero byte more than the longest image the device format allows.
        QTest::newRow("export: too long")
            << QStringList{"export", "-"} << QByteArray(DeviceImage::MaxImageLength + 1, '\0');
        QTest::newRow("import: broken JSON")
            << QStringList{"import", "-", "-o", "-"} << QByteArray("{\"format\": ");
    }
    // Errors on standard input must name "<stdin>" as the file, end with exit code 1, leave
    // standard output empty, and use only English words.
    void dashInputIsChecked()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        const Run run = runCli(args, RLIM_INFINITY, input);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.startsWith("tz58-cli: <stdin>: "), run.err.constData());
        QVERIFY2(!hasChinese(QString::fromUtf8(run.err)), run.err.constData());
    }

    // Each row gives the arguments, the file name the error line must start with, and the exact
    // problem text. An empty problem accepts any text.
    void failuresReportOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("problem"); // empty: any text

        const QString missingShow = path("missing.TZ58");
        // The "nodir" directory does not exist, so any write to this path fails.
        const QString noDir = path("nodir/out.json");
        QTest::newRow("info missing file")
            << QStringList{"info", missingShow} << missingShow << QStringLiteral("cannot open the file");
        QTest::newRow("info not a show")
            << QStringList{"info", path("notashow.TZ58")} << path("notashow.TZ58")
            << QStringLiteral("too short to be a show file");
        QTest::newRow("export not a show")
            << QStringList{"export", path("notashow.TZ58")} << path("notashow.TZ58")
            << QStringLiteral("too short to be a show file");
        QTest::newRow("export unwritable") << QStringList{"export", show_, "-o", noDir} << noDir << QString();
        QTest::newRow("import bad value")
            << QStringList{"import", path("bad.json"), "-o", path("never.TZ58")} << path("bad.json")
            << QStringLiteral(R"(programs[3].steps[7].levels["12"][4]: 300 is outside 0..255)");
        QTest::newRow("import remark too long")
            << QStringList{"import", path("longremark.json"), "-o", path("never.TZ58")}
            << path("longremark.json")
            << QStringLiteral(R"(fixtures[0].remark: "前灯前灯前灯前灯前灯前" is longer than 10 characters)");
        QTest::newRow("import not json")
            << QStringList{"import", path("broken.json"), "-o", path("never.TZ58")} << path("broken.json")
            << QStringLiteral("not valid JSON at byte 11: unterminated object");
        QTest::newRow("import missing json")
            << QStringList{"import", path("none.json"), "-o", path("never.TZ58")} << path("none.json")
            << QString();
        QTest::newRow("import does not fit")
            << QStringList{"import", path("big.json"), "-o", path("never.TZ58")} << path("big.json")
            << QString();
        QTest::newRow("import unwritable")
            << QStringList{"import", path("partial.json"), "-o", path("nodir/x.TZ58")} << path("nodir/x.TZ58")
            << QString();
    }

    void failuresReportOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QString, problem);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        const QString err = QString::fromUtf8(run.err);
        // The error must be exactly one line, ending in a newline.
        QVERIFY2(err.endsWith(u'\n') && err.count(u'\n') == 1, qPrintable(err));
        const QString head = QStringLiteral("tz58-cli: %1: ").arg(file);
        // Something must follow the "tz58-cli: FILE: " head besides the newline, so an empty
        // problem text is not accepted.
        QVERIFY2(err.startsWith(head) && err.size() > head.size() + 1, qPrintable(err));
        // The program's own words are English; a value quoted from the user's file may not be.
        static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
        QVERIFY2(!hasChinese(err.mid(head.size()).remove(quoted)), qPrintable(err));
        if (!problem.isEmpty())
            QCOMPARE(err, head + problem + u'\n');
        // never.TZ58 is the output of every failing import row, so no failure may leave a file
        // there, not even an empty one.
        QVERIFY(!QFile::exists(path("never.TZ58")));
    }

    // A failed import, whether from a bad value or a show that does not fit, must leave the
    // existing target byte-for-byte unchanged.
    void failedImportKeepsExistingShow()
    {
        const QString target = path("keep.TZ58");
        QVERIFY(QFile::copy(show_, target));
        QCOMPARE(runCli({"import", path("bad.json"), "-o", target}).exitCode, 1);
        QCOMPARE(runCli({"import", path("big.json"), "-o", target}).exitCode, 1);
        QCOMPARE(readFile(target), readFile(show_));
    }

    // Both commands are run under a 1,024-byte file-size limit. `writesPastTheFileSizeLimitFail`
    // confirms that their outputs are larger than that.
    void writesPastTheFileSizeLimitFail_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("problem");
        const QString show = path("limited.TZ58");
        const QString json = path("limited.json");
        QTest::newRow("import") << QStringList{"import", path("partial.json"), "-o", show} << show
                                << QStringLiteral("write failed");
        QTest::newRow("export") << QStringList{"export", show_, "-o", json} << json
                                << QStringLiteral("write failed");
    }

    // The limit is 1024 bytes, so writing the output fails. The CLI must report "write failed"
    // with exit code 1 rather than being ended by SIGXFSZ, which `runCli` would report as exit
    // code -1.
    void writesPastTheFileSizeLimitFail()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QString, problem);
        // An older, smaller file in the place of the output stays as it was.
        const QByteArray old("old");
        QVERIFY(writeFile(file, old));
        const Run run = runCli(args, 1024);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("tz58-cli: %1: %2\n").arg(file, problem));
        QCOMPARE(readFile(file), old);
        // Listing every name that starts with the output's name shows that no second file, partial
        // or temporary, is left beside the untouched old one.
        QCOMPARE(QDir(dir_.path()).entryList({QFileInfo(file).fileName() + u'*'}),
                 QStringList{QFileInfo(file).fileName()});

        // Without the limit the same command succeeds.
        QCOMPARE(runCli(args).exitCode, 0);
        // Proves the output really is larger than the limit, so the earlier failure came from the
        // limit and not from something else.
        QVERIFY(readFile(file).size() > 1024);
    }

    // Usage errors exit with 2, unlike the exit code 1 used for failures with files or contents.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("usage");
        QTest::newRow("no command") << QStringList{} << "Usage: tz58-cli COMMAND";
        QTest::newRow("unknown command") << QStringList{"frob"} << "Usage: tz58-cli COMMAND";
        QTest::newRow("info without file") << QStringList{"info"} << "Usage: tz58-cli info SHOW";
        QTest::newRow("info two files") << QStringList{"info", "a", "b"} << "Usage: tz58-cli info SHOW";
        QTest::newRow("info with -o") << QStringList{"info", "a", "-o", "b"} << "Usage: tz58-cli info SHOW";
        QTest::newRow("export unknown option")
            << QStringList{"export", "-x", "a"} << "Usage: tz58-cli export";
        QTest::newRow("export -o without file")
            << QStringList{"export", "a", "-o"} << "Usage: tz58-cli export";
        QTest::newRow("import without -o")
            << QStringList{"import", "a.json"} << "Usage: tz58-cli import JSON -o SHOW";
        QTest::newRow("import two -o")
            << QStringList{"import", "a.json", "-o", "b", "-o", "c"} << "Usage: tz58-cli import";
    }

    // Only the start of standard error and the presence of the usage line are checked, so the
    // wording around them may change.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, usage);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.startsWith("tz58-cli"), run.err.constData());
        QVERIFY2(QString::fromUtf8(run.err).contains(usage), run.err.constData());
    }

    // Help exits with 0 and prints usage to standard output. In the last row, `--help` is honoured
    // even though import's required "-o SHOW" is missing.
    void helpGoesToStdout_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("usage");
        QTest::newRow("general") << QStringList{"--help"} << "Usage: tz58-cli COMMAND";
        QTest::newRow("general short") << QStringList{"-h"} << "Usage: tz58-cli COMMAND";
        QTest::newRow("info") << QStringList{"info", "--help"} << "Usage: tz58-cli info SHOW\n";
        QTest::newRow("export") << QStringList{"export", "--help"}
                                << "Usage: tz58-cli export SHOW [-o FILE]\n";
        QTest::newRow("import") << QStringList{"import", "-h"} << "Usage: tz58-cli import JSON -o SHOW\n";
        QTest::newRow("help wins over missing args")
            << QStringList{"import", "--help"} << "Usage: tz58-cli import";
    }

    void helpGoesToStdout()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, usage);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QVERIFY2(run.out.startsWith(usage.toUtf8()), run.out.constData());
    }
};

// The tests need no GUI, only an event loop for QProcess. The .moc include is required because
// TestCli, which uses Q_OBJECT, is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
