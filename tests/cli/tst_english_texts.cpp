// The command line's English words: every value the logic reports has words of its own, and
// none of them is Chinese, so that tz58-cli never mixes the desktop tool's language into its
// English output. The failures of one controller keep the words scripts may look for.
#include "../support/text_checks.h"
#include "cli/english_texts.h"

#include <QTest>

using namespace tz58;
using tz58::test::hasChinese;

class TestEnglishTexts : public QObject
{
    Q_OBJECT
private slots:
    // The loops assume each enum's kinds are consecutive, from just after None to the bound named.
    // DownloadFailed is left out of the third loop because its words come from a
    // ShowDownload::Failure, which the cause loop covers.
    void everyValueHasEnglishWords()
    {
        QStringList texts;
        // The numbers and the path fill any placeholder a kind's words may use.
        for (int k = ShowProblem::None + 1; k <= ShowProblem::WriteFailed; ++k)
            texts << english::showProblemText({ShowProblem::Kind(k), 3, 4000, 2097001, QStringLiteral("x")});
        for (int k = RoomListProblem::None + 1; k <= RoomListProblem::Unreadable; ++k)
            texts << english::roomListProblemText({RoomListProblem::Kind(k), 3, QStringLiteral("Bar")});
        for (int k = DownloadTargetFailure::None + 1; k < DownloadTargetFailure::DownloadFailed; ++k)
            texts << english::targetFailureText(
                {DownloadTargetFailure::Kind(k), QStringLiteral("x"), 7, {}, {}});
        using Cause = ShowDownload::Cause;
        for (const Cause cause : {Cause::None, Cause::NoAnswer, Cause::ConnectionClosed, Cause::NotConnected,
                                  Cause::ImageNotBuilt, Cause::Cancelled, Cause::LinkReset}) {
            ShowDownload::Failure failure;
            failure.step = ShowDownload::Step::BuildImage;
            failure.cause = cause;
            // Every cause carries the same step and image problem, so the texts differ only by
            // cause.
            failure.imageProblem = {ShowProblem::ImageTooLarge, 0, 2100000, 2097001};
            texts << english::targetFailureText({DownloadTargetFailure::DownloadFailed, {}, 0, failure, {}});
        }
        using Step = ShowDownload::Step;
        for (const Step step :
             {Step::Idle, Step::ClearingLink, Step::Preparing, Step::EraseStart, Step::EraseCheck,
              Step::BuildImage, Step::WriteBlocks, Step::Succeeded, Step::Failed})
            texts << english::downloadStepName(step);
        for (const QString &text : std::as_const(texts)) {
            QVERIFY2(!text.trimmed().isEmpty(), "a value without words");
            QVERIFY2(!hasChinese(text), qPrintable(text));
        }
        // removeDuplicates returns how many entries it dropped. Zero means no two values in any of
        // the lists, step names included, share the same words.
        QCOMPARE(texts.removeDuplicates(), qsizetype(0));
    }

    // Each text names the step, a colon, then the cause or detail. So cancelling gives "cancelled"
    // twice.
    void controllerFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        using F = DownloadTargetFailure;
        QTest::newRow("socket") << int(F::SocketError) << QStringLiteral("Connection refused") << 0
                                << QStringLiteral("connect: Connection refused");
        QTest::newRow("no handshake")
            << int(F::NoHandshake) << QString() << 0 << QStringLiteral("handshake: no answer within 2 s");
        QTest::newRow("finish") << int(F::FinishNotSent) << QString() << 0
                                << QStringLiteral("finish: the finish command could not be sent");
        QTest::newRow("cancelled") << int(F::Cancelled) << QString() << 0
                                   << QStringLiteral("cancelled: cancelled");
    }
    void controllerFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, detail);
        QFETCH(int, port);
        QFETCH(QString, text);
        QCOMPARE(english::targetFailureText({DownloadTargetFailure::Kind(kind), detail, port, {}, {}}), text);
    }
};

QTEST_APPLESS_MAIN(TestEnglishTexts)
#include "tst_english_texts.moc"
