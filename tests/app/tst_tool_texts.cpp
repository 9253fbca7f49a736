// The tool's Chinese words for what the logic reports: each problem of a show, its image or its
// file, and each way one controller of a venue download can fail, in the words the user reads.
#include "app/tool_texts.h"

#include <QTest>

using namespace tz58;

class TestToolTexts : public QObject
{
    Q_OBJECT
private slots:
    // kind is stored as int and cast back in showProblems, so ShowProblem::Kind needs no meta-type
    // declaration to sit in a column.
    void showProblems_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("text");
        // Adds a row, turning the expected UTF-8 literal into a QString.
        const auto row = [](const char *name, ShowProblem::Kind kind, int index, qint64 count, qint64 limit,
                            const char *text) {
            QTest::newRow(name) << int(kind) << index << count << limit << QString::fromUtf8(text);
        };
        // None has no words: its text is empty.
        row("none", ShowProblem::None, 0, 0, 0, "");
        row("channel count", ShowProblem::ChannelCountOutOfRange, 1, 0, 20,
            "灯具1的通道数不在0~20之间，无法生成数据！");
        row("step count", ShowProblem::StepCountOutOfRange, 9, 0, 200,
            "程序9的步数不在0~200之间，无法生成数据！");
        // Both count and limit appear in this text, along with the program index.
        row("first-step offset", ShowProblem::StepOffsetTooLarge, 34, 6554, 65535,
            "程序34之前的程序共有6554步，起始步位置超过65535的上限，请减少步数！");
        row("step data", ShowProblem::StepDataTooLarge, 0, 0, 6097000,
            "步数据超过6097000字节的上限，请减少步数或灯具！");
        row("image", ShowProblem::ImageTooLarge, 0, 2100000, 2097001,
            "演出数据共2100000字节，超过2097001字节的上限，请减少步数或灯具！");
        row("too short", ShowProblem::ImageTooShort, 0, 0, 0, "文件太短，不是有效的演出文件！");
        row("not a show", ShowProblem::NotAShow, 0, 0, 0, "文件不是有效的演出文件！");
        // Only the limit goes into this text; index and count are zero.
        row("length field", ShowProblem::ImageLengthTooLarge, 0, 0, 2097001,
            "演出文件超过2097001字节的上限！");
        row("cut short", ShowProblem::ImageCutShort, 0, 0, 0, "演出文件不完整，已损坏！");
        row("settings", ShowProblem::SettingsDamaged, 0, 0, 0, "演出文件的全局设置已损坏！");
        row("fixture table", ShowProblem::FixtureTableDamaged, 0, 0, 0, "演出文件的灯具表已损坏！");
        row("fixture channels", ShowProblem::FixtureChannelsDamaged, 2, 0, 20,
            "演出文件中灯具2的通道数超过20，文件已损坏！");
        row("program steps", ShowProblem::ProgramStepsDamaged, 130, 0, 200,
            "演出文件中程序130的步数超过200，文件已损坏！");
        row("file too large", ShowProblem::FileTooLarge, 0, 0, 2097001,
            "文件超过2097001字节，不是有效的演出文件！");
    }
    void showProblems()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(qint64, count);
        QFETCH(qint64, limit);
        QFETCH(QString, text);
        // The braces fill kind, index, count and limit in order. The path field is left at its
        // default, since none of these texts uses it.
        QCOMPARE(showProblemText({ShowProblem::Kind(kind), index, count, limit}), text);
    }

    // These four kinds put the path into their words. The table holds each text with %1, which is
    // filled in by arg.
    void fileProblemsNameTheFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text"); // %1 is the path
        QTest::newRow("cannot open") << int(ShowProblem::CannotOpen) << QStringLiteral("无法打开文件 %1！");
        QTest::newRow("read failed") << int(ShowProblem::ReadFailed) << QStringLiteral("读取文件 %1 失败！");
        QTest::newRow("cannot create")
            << int(ShowProblem::CannotCreate) << QStringLiteral("无法创建文件 %1！");
        QTest::newRow("write failed")
            << int(ShowProblem::WriteFailed) << QStringLiteral("写入文件 %1 失败！");
    }
    void fileProblemsNameTheFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // A path with Chinese characters and a space, so it must come through exactly as given.
        const QString path = QStringLiteral("/tmp/演出 A/show.TZ58");
        // The fifth field is the path; the three numbers are zero because these texts do not use
        // them.
        QCOMPARE(showProblemText({ShowProblem::Kind(kind), 0, 0, 0, path}), text.arg(path));
    }

    // port is 0 in every row and no expected text contains it. BadSerialSettings ignores detail,
    // while SocketError adds detail after the colon.
    void venueFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        using F = DownloadTargetFailure;
        QTest::newRow("bad settings")
            << int(F::BadSerialSettings) << QString() << 0 << QStringLiteral("连接失败");
        QTest::newRow("socket") << int(F::SocketError) << QStringLiteral("Connection refused") << 0
                                << QStringLiteral("连接失败：Connection refused");
        QTest::newRow("no handshake")
            << int(F::NoHandshake) << QString() << 0 << QStringLiteral("连接：控制器 2 秒内没有应答");
        QTest::newRow("finish") << int(F::FinishNotSent) << QString() << 0
                                << QStringLiteral("结束：结束命令没能发出");
        QTest::newRow("cancelled") << int(F::Cancelled) << QString() << 0 << QStringLiteral("下载已取消");
    }
    void venueFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, detail);
        QFETCH(int, port);
        QFETCH(QString, text);
        // The two empty braces leave the download failure and the last field at their defaults.
        // Only DownloadFailed reads the download failure, as the next test shows.
        QCOMPARE(targetFailureText({DownloadTargetFailure::Kind(kind), detail, port, {}, {}}), text);
    }

    // limitMs 2000 is written as 2 seconds, after the block 2 of 18 that was being written. A
    // Cancelled cause replaces all of that with the cancelled words, whatever the step.
    void venueDownloadFailureNamesStepAndCause()
    {
        ShowDownload::Failure failure;
        failure.step = ShowDownload::Step::WriteBlocks;
        failure.block = 2;
        failure.blockCount = 18;
        failure.cause = ShowDownload::Cause::NoAnswer;
        failure.limitMs = 2000;
        const DownloadTargetFailure f{DownloadTargetFailure::DownloadFailed, {}, 0, failure, {}};
        QCOMPARE(targetFailureText(f), QStringLiteral("第 2 块（共 18 块）：控制器 2 秒内没有应答"));
        failure.cause = ShowDownload::Cause::Cancelled;
        QCOMPARE(targetFailureText({DownloadTargetFailure::DownloadFailed, {}, 0, failure, {}}),
                 QStringLiteral("下载已取消"));
    }
};

QTEST_APPLESS_MAIN(TestToolTexts)
#include "tst_tool_texts.moc"
