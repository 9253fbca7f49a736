// Tests of the download window driven from the menu against tz58-sim: the status line with its
// percentages, the green bar, the button, the menu entry and the connects held off while a
// download runs, "下载成功！" at 100%, and a failure told in a message box before "下载失败！0%".
#include "../support/window_input.h"
#include "app/download_feedback.h"
#include "app/download_window.h"
#include "app/serial_connect_dialog.h"
#include "app/tool_texts.h"
#include "app/wifi_connect_dialog.h"
#include "connected_tool.h"
#include "download/show_download.h"
#include "link/frame_protocol.h"
#include "scenes/widgets/global_settings_window.h"
#include "ui/choice_box_widget.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace tz58;
using namespace tz58::test;

namespace
{

const QColor Green(0, 255, 0);

// The columns of the picture that are green in their middle row.
int greenColumns(const ProgressPictureWidget &picture)
{
    const QImage &image = picture.picture();
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, image.height() / 2) == Green ? 1 : 0;
    return count;
}

// A connected tool that records the download's status texts.
struct DownloadRig : ConnectedTool {
    explicit DownloadRig(const QStringList &simOptions = {}) : ConnectedTool(simOptions)
    {
        QObject::connect(
            &tool.download, &ShowDownload::statusChanged, &tool.download,
            [this](const ShowDownload::Status &status) { statuses << downloadStatusText(status); });
    }
    QStringList statuses;
};

} // namespace

class TestDownloadWindow : public QObject
{
    Q_OBJECT
private slots:
    void downloadFromTheMenu()
    {
        DownloadRig rig;
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        MainWindow &window = *rig.tool.window;
        QAction *entry = rig.tool.action(QStringLiteral("CD下载到设备"));
        entry->trigger();
        DownloadWindow &download = window.downloadWindow();
        QCOMPARE(window.dockedWindow(), &download);
        QCOMPARE(download.objectName(), QStringLiteral("Form下载上传"));
        QCOMPARE(control<QPushButton>(download, QStringLiteral("Command下载"))->text(),
                 QStringLiteral("下载"));
        // Held off while it runs, so no second download can start.
        QVERIFY(!control<QPushButton>(download, QStringLiteral("Command下载"))->isEnabled());
        QVERIFY(!entry->isEnabled());
        download.Command下载_Click();

        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(download, QStringLiteral("Label显示"))->text(),
                                  QStringLiteral("下载成功！100%"), 30000);
        QVERIFY(control<QPushButton>(download, QStringLiteral("Command下载"))->isEnabled());
        QVERIFY(!control<QPushButton>(download, QStringLiteral("Command取消"))->isEnabled());
        QVERIFY(entry->isEnabled());
        QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("下载成功！")});
        QCOMPARE(control<QLabel>(window, QStringLiteral("Label下载状态"))->text(),
                 QStringLiteral("下载到设备：下载成功！100%"));

        // The empty show: 18 blocks, 6% after the first, 100% after the 17th and the 18th.
        QStringList expected{QStringLiteral("正在准备..."), QStringLiteral("正在擦除...")};
        for (int s = 200; s <= 3600; s += 200)
            expected << QStringLiteral("下载 %1%").arg(std::min<qint64>(100, (s * 100 + 3401 / 2) / 3401));
        expected << QStringLiteral("下载成功！") << QStringLiteral("下载成功！100%");
        QCOMPARE(rig.statuses, expected);
        QCOMPARE(rig.statuses.at(2), QStringLiteral("下载 6%"));

        // The bar is green across the whole box.
        QCOMPARE(greenColumns(*control<ProgressPictureWidget>(download, QStringLiteral("Picture进度"))),
                 control<ProgressPictureWidget>(download, QStringLiteral("Picture进度"))->width());
        QTRY_COMPARE_WITH_TIMEOUT(rig.sim.count(QStringLiteral("download complete len 3401 check ok")), 1,
                                  30000);
        QCOMPARE(rig.sim.count(QStringLiteral("erase start")), 1);
    }

    // The modified mark says that the show differs from its file, which a download does not
    // change: after a download that worked the mark stays, the close still asks to save, and
    // the status bar says where the show went.
    void aDownloadLeavesTheModifiedMark()
    {
        ConnectedTool rig;
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        MainWindow &window = *rig.tool.window;
        window.globalSettingsWindow().comboBox(QStringLiteral("Combo开机场景"))->setFocus();
        QTest::keyClick(window.windowHandle(), Qt::Key_Down);
        QTRY_VERIFY(window.windowTitle().endsWith(QStringLiteral(" *")));
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(
            control<QLabel>(window.downloadWindow(), QStringLiteral("Label显示"))->text(),
            QStringLiteral("下载成功！100%"), 15000);
        QVERIFY(rig.tool.desktop.document().isModified());
        QVERIFY(window.windowTitle().endsWith(QStringLiteral(" *")));
        QCOMPARE(control<QLabel>(window, QStringLiteral("Label下载状态"))->text(),
                 QStringLiteral("下载到设备：下载成功！100%"));
        rig.tool.messages.questions.clear();
        rig.tool.messages.saveAnswers = {SaveAnswer::Cancel};
        window.close();
        QCOMPARE(rig.tool.messages.questions, QStringList{QStringLiteral("演出已修改，是否保存？")});
    }

    // The download keeps the link it started on: the connect entries and buttons are held off
    // while it runs, so the user cannot move it to another controller half-way.
    void connectsAreHeldOffWhileADownloadRuns()
    {
        DownloadRig rig;
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        MainWindow &window = *rig.tool.window;
        QAction *serialEntry = rig.tool.action(QStringLiteral("CD串口连接"));
        QAction *wifiEntry = rig.tool.action(QStringLiteral("CDWifi连接"));
        QPushButton *wifiButton = control<QPushButton>(window.wifiDialog(), QStringLiteral("Commandtcp连接"));
        QVERIFY(serialEntry->isEnabled() && wifiEntry->isEnabled() && wifiButton->isEnabled());

        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QVERIFY(rig.tool.download.isRunning());
        QVERIFY(!serialEntry->isEnabled());
        QVERIFY(!wifiEntry->isEnabled());
        QVERIFY(!wifiButton->isEnabled());
        // A dialog made while the download runs starts with its button held off.
        QVERIFY(!control<QPushButton>(window.serialDialog(), QStringLiteral("Command串口连接"))->isEnabled());
        serialEntry->trigger();
        QCOMPARE(window.dockedWindow(), &window.downloadWindow());
        QCOMPARE(rig.tool.link.manager().linkKind(), LinkKind::Wifi);

        QTRY_COMPARE_WITH_TIMEOUT(
            control<QLabel>(window.downloadWindow(), QStringLiteral("Label显示"))->text(),
            QStringLiteral("下载成功！100%"), 30000);
        QVERIFY(serialEntry->isEnabled());
        QVERIFY(wifiEntry->isEnabled());
        QVERIFY(wifiButton->isEnabled());
        QVERIFY(control<QPushButton>(window.serialDialog(), QStringLiteral("Command串口连接"))->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(rig.sim.count(QStringLiteral("download complete len 3401 check ok")), 1,
                                  30000);
    }

    void failureIsToldBeforeTheStatusLine()
    {
        DownloadRig rig({QStringLiteral("--no-reply-after"), QStringLiteral("1")});
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        MainWindow &window = *rig.tool.window;
        QString statusWhileTold;
        rig.tool.messages.onInformation = [&](const QString &) {
            statusWhileTold = control<QLabel>(window.downloadWindow(), QStringLiteral("Label显示"))->text();
        };
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        DownloadWindow &download = window.downloadWindow();
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.tool.messages.shown,
            QStringList{QStringLiteral("下载失败！\n第 2 块（共 18 块）：控制器 2 秒内没有应答")}, 30000);
        QCOMPARE(statusWhileTold, QStringLiteral("下载 6%"));
        QCOMPARE(control<QLabel>(window, QStringLiteral("Label下载状态"))->text(),
                 QStringLiteral("下载到设备：下载失败！0%  第 2 块（共 18 块）：控制器 2 秒内没有应答"));
        QCOMPARE(control<QLabel>(download, QStringLiteral("Label显示"))->text(),
                 QStringLiteral("下载失败！0%"));
        QCOMPARE(download.track().ProgressDrawnTo(), 0);
        // The bar keeps what it had drawn: 0..35 of 600 after the first block.
        QCOMPARE(greenColumns(*control<ProgressPictureWidget>(download, QStringLiteral("Picture进度"))), 36);
        QVERIFY(control<QPushButton>(download, QStringLiteral("Command下载"))->isEnabled());
        QVERIFY(rig.tool.action(QStringLiteral("CD下载到设备"))->isEnabled());

        // The menu entry starts again from a cleared window. The bar is looked at when the erase
        // begins: on a loaded machine the first block may be answered before a poll would look.
        rig.tool.messages.shown.clear();
        rig.statuses.clear();
        const auto *picture = control<ProgressPictureWidget>(download, QStringLiteral("Picture进度"));
        int greenWhenErasing = -1;
        const auto erasing =
            QObject::connect(&rig.tool.download, &ShowDownload::statusChanged, &download,
                             [&](const ShowDownload::Status &status) {
                                 if (status.kind == ShowDownload::Status::Erasing && greenWhenErasing < 0)
                                     greenWhenErasing = greenColumns(*picture);
                             });
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QCOMPARE(control<QLabel>(download, QStringLiteral("Label显示"))->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(rig.statuses.value(1), QStringLiteral("正在擦除..."), 30000);
        QObject::disconnect(erasing);
        QCOMPARE(greenWhenErasing, 0);
    }

    // Without a link the preparation still takes its full time, and the erase start waits its
    // whole limit before the download fails.
    void withoutALinkTheFirstWaitFails()
    {
        ToolFixture tool(ToolFixture::Time::Manual);
        MainWindow &window = tool.startUnlocked();
        tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QVERIFY(tool.download.isRunning());
        QVERIFY(tool.runClockUntil([&] { return tool.download.step() == ShowDownload::Step::Preparing; }));
        tool.advanceClock(ShowDownload::PrepareMs);
        QCOMPARE(tool.download.step(), ShowDownload::Step::Preparing);
        tool.advanceClock(Scheduler::TickMs);
        QCOMPARE(tool.download.step(), ShowDownload::Step::EraseStart);
        tool.advanceClock(ShowDownload::EraseStartLimitMs);
        QVERIFY(tool.download.isRunning());
        QVERIFY(tool.messages.shown.isEmpty());
        tool.advanceClock(Scheduler::TickMs);
        QVERIFY(!tool.download.isRunning());
        QCOMPARE(tool.messages.shown, QStringList{QStringLiteral("下载失败！\n开始擦除：没有连接到控制器")});
        QCOMPARE(control<QLabel>(window.downloadWindow(), QStringLiteral("Label显示"))->text(),
                 QStringLiteral("下载失败！0%"));
    }
    // 取消 in the middle of the blocks: nothing more is sent, the download ends with
    // "下载已取消", and the controller takes the next download from the erase on.
    void cancelInTheMiddleOfADownload()
    {
        DownloadRig rig({QStringLiteral("--reply-delay"), QStringLiteral("30")});
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        MainWindow &window = *rig.tool.window;
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        DownloadWindow &download = window.downloadWindow();
        auto *cancel = control<QPushButton>(download, QStringLiteral("Command取消"));
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        QSignalSpy sent(&rig.tool.download, &ShowDownload::blockSent);
        QSignalSpy replies(&rig.tool.link.protocol(), &FrameProtocol::replyReceived);
        QTRY_VERIFY_WITH_TIMEOUT(rig.tool.download.blocksDone() >= 3, 30000);
        QVERIFY(cancel->isEnabled());
        clickThroughWindow(cancel);

        QVERIFY(!rig.tool.download.isRunning());
        QCOMPARE(rig.tool.download.failure().cause, ShowDownload::Cause::Cancelled);
        QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("下载已取消")});
        QCOMPARE(control<QLabel>(download, QStringLiteral("Label显示"))->text(),
                 QStringLiteral("下载失败！0%"));
        QCOMPARE(control<QLabel>(window, QStringLiteral("Label下载状态"))->text(),
                 QStringLiteral("下载到设备：下载失败！0%  下载已取消"));
        QVERIFY(!cancel->isEnabled());
        QVERIFY(control<QPushButton>(download, QStringLiteral("Command下载"))->isEnabled());
        // The block sent before the cancel is answered; nothing follows the answer.
        const int blocksSent = int(sent.size());
        QTRY_COMPARE_WITH_TIMEOUT(int(replies.size()), 2 + blocksSent, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.sim.count(QStringLiteral("block")), blocksSent, 30000);
        // A command the controller only logs: once it is there, whatever was sent before it is too.
        QVERIFY(rig.tool.link.protocol().Fun_QueueCommand(QStringLiteral("7F")));
        QVERIFY(rig.sim.waitForLine(QStringLiteral("command 7F len 1"), 30000));
        QCOMPARE(rig.sim.count(QStringLiteral("block")), blocksSent);
        QCOMPARE(int(sent.size()), blocksSent);

        // The next download goes through from the erase.
        rig.tool.messages.shown.clear();
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(rig.tool.messages.shown, QStringList{QStringLiteral("下载成功！")}, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.sim.count(QStringLiteral("download complete len 3401 check ok")), 1,
                                  10000);
        QCOMPARE(rig.sim.count(QStringLiteral("erase start")), 2);
    }

    // 取消 right after a block went out and 下载 at once: the late reply to that block arrives
    // after the new download started. The new download sends "90 00" only after that reply,
    // and "91 00" only after the controller has answered "90 00".
    void lateReplyOfACancelledBlockDoesNotStartTheNextDownload()
    {
        ConnectedTool rig({QStringLiteral("--reply-delay"), QStringLiteral("1900")});
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        MainWindow &window = *rig.tool.window;
        // Every frame sent and every reply received, in the order they happened.
        QStringList events;
        QObject listening; // ends the recording before `events` goes
        QObject::connect(
            &rig.tool.link.protocol(), &FrameProtocol::frameSent, &listening, [&](const QByteArray &frame) {
                events << QStringLiteral("sent ") + QString::fromLatin1(frame.mid(7, 1).toHex().toUpper());
            });
        // Replies are recorded before any handler of the tool sees them.
        FrameProtocol &protocol = rig.tool.link.protocol();
        const auto recorder =
            protocol.addReplyHandler(static_cast<ReplyOrder>(-1), [&](const QString &code, const QString &) {
                events << QStringLiteral("reply ") + code;
            });
        const auto stopRecording = qScopeGuard([&] { protocol.removeReplyHandler(recorder); });
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        DownloadWindow &download = window.downloadWindow();
        QSignalSpy sent(&rig.tool.download, &ShowDownload::blockSent);
        QTRY_COMPARE_WITH_TIMEOUT(int(sent.size()), 1, 30000);
        for (const char16_t *button : {u"Command取消", u"Command下载"}) {
            auto *b = control<QPushButton>(download, QString::fromUtf16(button));
            QVERIFY(b->isEnabled());
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              b->mapTo(&window, b->rect().center()));
        }
        QVERIFY(rig.tool.download.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(rig.tool.download.step(), ShowDownload::Step::WriteBlocks, 30000);
        rig.tool.download.cancel();
        // The first download: 90, 91, block 1; then the late reply; then the second download.
        const qsizetype late = events.indexOf(QStringLiteral("sent 92")) + 1;
        QCOMPARE(events.mid(0, late), (QStringList{"sent 90", "reply 90", "sent 91", "reply 91", "sent 92"}));
        QCOMPARE(events.mid(late, 6),
                 (QStringList{"reply 92", "sent 90", "reply 90", "sent 91", "reply 91", "sent 92"}));
    }

    // The status bar follows the download while another window is in front, and the message
    // at the end is shown there.
    void downloadBehindTheSceneWindow()
    {
        DownloadRig rig({QStringLiteral("--reply-delay"), QStringLiteral("20")});
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        MainWindow &window = *rig.tool.window;
        auto *bar = control<QLabel>(window, QStringLiteral("Label下载状态"));
        QStringList barTexts;
        QObject::connect(&window.downloadFeedback(), &DownloadFeedback::statusBarTextChanged, bar,
                         [&](const QString &text) { barTexts << text; });
        rig.tool.action(QStringLiteral("CD下载到设备"))->trigger();
        rig.tool.action(QStringLiteral("CD场景编辑"))->trigger();
        QCOMPARE(window.dockedWindow(), &window.sceneWindow());
        QVERIFY(rig.tool.download.isRunning());
        QVERIFY(bar->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(bar->text().startsWith(QStringLiteral("下载到设备：下载 ")), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.tool.messages.shown, QStringList{QStringLiteral("下载成功！")}, 30000);
        QCOMPARE(window.dockedWindow(), &window.sceneWindow());
        QCOMPARE(bar->text(), QStringLiteral("下载到设备：下载成功！100%"));
        QVERIFY(barTexts.contains(QStringLiteral("下载到设备：正在擦除...")));
        QVERIFY(barTexts.contains(QStringLiteral("下载到设备：下载 6%（第 2/18 块）")));
        QVERIFY(barTexts.contains(QStringLiteral("下载到设备：下载 100%（第 18/18 块）")));
    }
};

QTEST_MAIN(TestDownloadWindow)
#include "tst_download_window.moc"
