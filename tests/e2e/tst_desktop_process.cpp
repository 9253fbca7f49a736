// Tests of the built programs as processes: "--version" of all three, the desktop tool's
// "--help", and the desktop tool
// killed after an edit, whose next start offers the autosaved show back. The tool runs on a
// private X server (Xvfb), where xdotool gives it keys as a user would.
#include "common/file_io.h"
#include "common/version.h"
#include "e2e_support.h"
#include "settings/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>

using namespace tz58;
using namespace tz58::e2e;

namespace
{

// An X server of its own on a free display, ended with the test.
class XServer
{
public:
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return false;
        process_.process().setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd writes the display number it took, once it accepts clients.
        process_.process().start(QStringLiteral("Xvfb"),
                                 {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                  QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp")});
        if (!process_.process().waitForStarted(5000))
            return false;
        for (int i = 0; i < 100 && !process_.process().canReadLine(); ++i)
            process_.process().waitForReadyRead(100);
        const QByteArray line = process_.process().readLine().trimmed();
        bool ok = false;
        const int number = line.toInt(&ok);
        if (!ok)
            return false;
        display_ = QStringLiteral(":%1").arg(number);
        return true;
    }
    const QString &display() const { return display_; }

private:
    ChildProcess process_;
    QString display_;
};

// Runs xdotool on `display`; its standard output, trimmed, or nothing when it failed.
std::optional<QString> xdotool(const QString &display, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The tool in a folder of its own: set.ini, and with it the recovery file, live beside the
// program when its folder may be written, so the test gives it one (a hard link when the file
// system allows, else a copy).
class ToolCopy
{
public:
    bool make()
    {
        folder_ = std::make_unique<QTemporaryDir>(
            QDir(QStringLiteral(TZ58_BIN_DIR)).filePath(QStringLiteral("../desktop-process-XXXXXX")));
        if (!folder_->isValid())
            return false;
        const QString source = binary("tz58-config");
        program_ = folder_->filePath(QStringLiteral("tz58-config"));
        return ::link(QFile::encodeName(source).constData(), QFile::encodeName(program_).constData()) == 0 ||
               QFile::copy(source, program_);
    }
    QString path(const QString &name) const { return folder_->filePath(name); }
    const QString &program() const { return program_; }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString program_;
};

// `text` as an extended regular expression that matches it literally.
QString literalPattern(const QString &text)
{
    QString pattern;
    for (const QChar c : text) {
        if (QStringLiteral("[](){}.*+?^$|\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

// Waits until a window whose title starts with `title` is there; its id, or nothing.
std::optional<QString> windowNamed(const QString &display, const QString &title)
{
    for (int i = 0; i < 300; ++i) {
        if (auto found = xdotool(display, {QStringLiteral("search"), QStringLiteral("--name"),
                                           QStringLiteral("^") + literalPattern(title)});
            found && !found->isEmpty())
            return found->split(QLatin1Char('\n')).first();
        QTest::qWait(100);
    }
    return std::nullopt;
}

// Waits until a window of process `pid` whose title starts with `title` is there; its id.
std::optional<QString> windowOf(const QString &display, qint64 pid, const QString &title)
{
    for (int i = 0; i < 300; ++i) {
        if (auto found =
                xdotool(display, {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                                  QString::number(pid), QStringLiteral("--name"),
                                  QStringLiteral("^") + literalPattern(title)});
            found && !found->isEmpty())
            return found->split(QLatin1Char('\n')).first();
        QTest::qWait(100);
    }
    return std::nullopt;
}

// The environment a copy of the tool runs in on the X server `x`: a real display (xcb), and no
// leak report at a kill.
QProcessEnvironment onDisplay(const XServer &x)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return environment;
}

} // namespace

class TestDesktopProcess : public QObject
{
    Q_OBJECT
private slots:
    void versionOfEachProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("tz58-config") << "tz58-config";
        QTest::newRow("tz58-cli") << "tz58-cli";
        QTest::newRow("tz58-sim") << "tz58-sim";
    }
    void versionOfEachProgram()
    {
        QFETCH(QString, program);
        QProcess process;
        // No display: the version must not need one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(binary(program.toLatin1().constData()), {QStringLiteral("--version")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 program + QLatin1Char(' ') + QString::fromLatin1(VersionText) + QLatin1Char('\n'));
    }

    // The usage, like the version, needs no display.
    void helpWithoutDisplay()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(binary("tz58-config"), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(out.startsWith(QStringLiteral("Usage: tz58-config [SHOW.TZ58 | PROGRAM.TZ58_CX]\n")),
                 qPrintable(out));
    }

    void killedAfterAnEditOffersTheShowBack()
    {
        XServer x;
        if (!x.start())
            QSKIP("no Xvfb to run the tool on");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("no xdotool to type into the tool");
        ToolCopy tool;
        QVERIFY(tool.make());
        // Writes the show one second after an edit instead of two minutes.
        QVERIFY(Fun_WriteSetting(tool.path(QStringLiteral("set.ini")), QStringLiteral("自动保存秒数"),
                                 QStringLiteral("1")));
        const QString recovery = tool.path(QStringLiteral("自动保存.TZ58"));

        const QProcessEnvironment environment = onDisplay(x);
        const QString title = QStringLiteral("[未连接]TZ-58S A10");

        QByteArray saved;
        {
            ChildProcess first;
            first.process().setProcessEnvironment(environment);
            first.process().start(tool.program(), {});
            QVERIFY(first.process().waitForStarted(10000));
            const auto window = windowNamed(x.display(), title);
            QVERIFY(window);
            // The edit: Tab reaches the first field of the global settings, in front at start, and
            // Down picks its next value.
            QVERIFY(xdotool(x.display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window}));
            QVERIFY(
                xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Down")}));
            QTRY_VERIFY_WITH_TIMEOUT(xdotool(x.display(), {QStringLiteral("getwindowname"), *window}) ==
                                         title + QStringLiteral(" *"),
                                     20000);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recovery), 20000);
            saved = readRegularFile(recovery, 64 << 20).bytes;
            QVERIFY(!saved.isEmpty());
            ::kill(pid_t(first.process().processId()), SIGKILL);
            QVERIFY(first.process().waitForFinished(10000));
            QCOMPARE(first.process().exitStatus(), QProcess::CrashExit);
        }
        QVERIFY(QFileInfo::exists(recovery));
        const QDateTime writtenBefore = QFileInfo(recovery).lastModified();

        ChildProcess second;
        second.process().setProcessEnvironment(environment);
        second.process().start(tool.program(), {});
        QVERIFY(second.process().waitForStarted(10000));
        // The question, in a box captioned with the application title; Return answers Yes.
        const auto question = windowNamed(x.display(), QStringLiteral("KORVANT智控平台"));
        QVERIFY(question);
        QVERIFY(xdotool(x.display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *question}));
        QVERIFY(xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Return")}));
        // The show is back, unsaved; the autosave writes it again from memory, byte for byte.
        const auto window = windowNamed(x.display(), title + QStringLiteral(" *"));
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recovery).lastModified() > writtenBefore, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(readRegularFile(recovery, 64 << 20).bytes, saved, 10000);
    }

    // A second copy started beside a running, modified one asks nothing about the first one's
    // autosave, leaves it alone and writes its own; once the first is killed, the next start
    // offers the first one's show.
    void aSecondCopyLeavesTheFirstCopysAutosave()
    {
        XServer x;
        if (!x.start())
            QSKIP("no Xvfb to run the tool on");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("no xdotool to type into the tool");
        ToolCopy tool;
        QVERIFY(tool.make());
        QVERIFY(Fun_WriteSetting(tool.path(QStringLiteral("set.ini")), QStringLiteral("自动保存秒数"),
                                 QStringLiteral("1")));
        const QString firstFile = tool.path(QStringLiteral("自动保存.TZ58"));
        const QString secondFile = tool.path(QStringLiteral("自动保存-2.TZ58"));
        const QProcessEnvironment environment = onDisplay(x);
        const QString title = QStringLiteral("[未连接]TZ-58S A10");
        // Starts a copy and makes an edit in it: Tab to the first field of the global settings,
        // then Down. The caption's mark shows that the keys reached the main window, which a
        // question left open would have kept from it.
        const auto startAndEdit = [&](ChildProcess &copy) {
            copy.process().setProcessEnvironment(environment);
            copy.process().start(tool.program(), {});
            if (!copy.process().waitForStarted(10000))
                return false;
            const auto window = windowOf(x.display(), copy.process().processId(), title);
            if (!window ||
                !xdotool(x.display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window}) ||
                !xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Down")}))
                return false;
            return QTest::qWaitFor(
                [&] {
                    return xdotool(x.display(), {QStringLiteral("getwindowname"), *window}) ==
                           title + QStringLiteral(" *");
                },
                20000);
        };

        ChildProcess first;
        QVERIFY(startAndEdit(first));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(firstFile), 20000);
        const QByteArray firstShow = readRegularFile(firstFile, 64 << 20).bytes;
        QVERIFY(!firstShow.isEmpty());

        ChildProcess second;
        QVERIFY(startAndEdit(second));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(secondFile), 20000);
        QCOMPARE(readRegularFile(firstFile, 64 << 20).bytes, firstShow);

        ::kill(pid_t(first.process().processId()), SIGKILL);
        QVERIFY(first.process().waitForFinished(10000));
        ChildProcess third;
        third.process().setProcessEnvironment(environment);
        third.process().start(tool.program(), {});
        QVERIFY(third.process().waitForStarted(10000));
        const auto question =
            windowOf(x.display(), third.process().processId(), QStringLiteral("KORVANT智控平台"));
        QVERIFY(question);
        QVERIFY(xdotool(x.display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *question}));
        QVERIFY(xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY(windowOf(x.display(), third.process().processId(), title + QStringLiteral(" *")));
        // The second copy still runs: its file is its own.
        QVERIFY(QFileInfo::exists(secondFile));
        QCOMPARE(second.process().state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestDesktopProcess)
#include "tst_desktop_process.moc"
