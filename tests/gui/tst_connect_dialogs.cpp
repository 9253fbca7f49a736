// Tests of the connect dialogs and the device menu against tz58-sim: a Wi-Fi connect from the
// menu, a serial connect through a socat pseudo-terminal linked as a port number, the restart
// entry, the serial dialog's controls (positions, lists, discarded keys, port stored at once), and
// the settings and port links placed beside a program that may not write to its folder.
#include "../support/socat_pair.h"
#include "../support/window_input.h"
#include "app/serial_connect_dialog.h"
#include "app/wifi_connect_dialog.h"
#include "connected_tool.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"
#include "ui/choice_box_widget.h"
#include "ui/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>

using namespace tz58;
using namespace tz58::test;

namespace
{
// The three captions the tests wait for: linked over Wi-Fi, linked over serial, and not linked;
// the link kind and state are read from the bracket, and the device name after it is the same in
// all three.
const QString WifiConnected = QStringLiteral("[已连接-Wifi]TZ-58S A10");
const QString SerialConnected = QStringLiteral("[已连接-串口]TZ-58S A10");
const QString Unconnected = QStringLiteral("[未连接]TZ-58S A10");
} // namespace

// Each slot builds its own ToolFixture or ConnectedTool, so every test starts with a fresh
// settings folder, a fresh clock and a fresh link; slots that talk to tz58-sim fail at once when
// it cannot start.
class TestConnectDialogs : public QObject
{
    Q_OBJECT
private slots:
    // set.ini points the Wi-Fi dialog at the simulator's port and has no direct-test switch, so
    // the gated entries must start disabled and turn on only once the handshake succeeds.
    void wifiConnectFromTheMenu()
    {
        SimProcess sim;
        QVERIFY2(sim.startTcp(), "tz58-sim did not start");
        ToolFixture tool;
        // Written before start(), because the dialog's address and port fields are checked against
        // these values right after the menu entry docks it.
        tool.writeWifiSettings(sim.port());
        MainWindow &window = tool.start();
        QVERIFY(tool.gatedEntriesEnabled(false));

        // Triggering the entry docks the dialog and starts the connect at once: the log already
        // holds the connecting line while the caption still says unconnected.
        tool.action(QStringLiteral("CDWifi连接"))->trigger();
        WifiConnectDialog &dialog = window.wifiDialog();
        QCOMPARE(window.dockedWindow(), &dialog);
        QCOMPARE(dialog.objectName(), QStringLiteral("FormSocket"));
        QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("Text地址"))->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("Text端口"))->text(), QString::number(sim.port()));
        QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"))->toPlainText(),
                 QStringLiteral("正在连接设备 \n"));
        QCOMPARE(window.windowTitle(), Unconnected);

        // The handshake completes asynchronously; QTRY keeps the event loop running for up to 30 s
        // until the caption changes.
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), WifiConnected, 30000);
        QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"))->toPlainText(),
                 QStringLiteral("正在连接设备 \n连接成功！"));
        QVERIFY(tool.gatedEntriesEnabled(true));
        // Exactly one handshake reached the simulator, so the menu entry connected once and
        // start() did not connect on its own.
        QCOMPARE(sim.count(QStringLiteral("handshake")), 1);

        // The button connects again: the log starts over.
        QTest::mouseClick(control<QPushButton>(dialog, QStringLiteral("Commandtcp连接")), Qt::LeftButton);
        // The button resets the caption to unconnected before returning; only the new handshake
        // brings the Wi-Fi caption back, and the log shows a single connect, not two.
        QCOMPARE(window.windowTitle(), Unconnected);
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), WifiConnected, 30000);
        QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"))->toPlainText(),
                 QStringLiteral("正在连接设备 \n连接成功！"));
    }

    // Needs no simulator: the fixture's temporary folder has no set.ini, so the address fields
    // fall back to the controller's default.
    void wifiDialogLayout()
    {
        ToolFixture tool;
        MainWindow &window = tool.start();
        WifiConnectDialog &dialog = window.wifiDialog();
        // Expected geometries are given in twips and converted by twipsRect, so they can be
        // compared in the form's own units.
        QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"))->geometry(),
                 twipsRect(6000, 2160, 4095, 3015));
        QCOMPARE(control<QPushButton>(dialog, QStringLiteral("Commandtcp连接"))->geometry(),
                 twipsRect(3840, 3480, 1695, 615));
        QCOMPARE(control<QPushButton>(dialog, QStringLiteral("Commandtcp连接"))->text(),
                 QStringLiteral("Wifi连接"));
        // No address in set.ini: the controller's default one.
        QCOMPARE(dialog.endpoint().host, QStringLiteral("192.168.1.219"));
        QCOMPARE(dialog.endpoint().port, QStringLiteral("3219"));
    }

    // The rig first connects, which enables the gated entries; the simulator is then stopped, so
    // the second connect finishes without a handshake.
    void failedConnectLeavesTheGatingAlone()
    {
        ConnectedTool rig;
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        ToolFixture &tool = rig.tool;
        MainWindow &window = *rig.window;
        rig.sim.stop();
        // The spy is made before the trigger so that a quick connectFinished is not missed.
        QSignalSpy finished(&tool.link.manager(), &LinkManager::connectFinished);
        tool.action(QStringLiteral("CDWifi连接"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // A failed connect writes only the connecting line to the log and leaves the caption
        // unconnected, but does not disable the entries enabled by the earlier success.
        QCOMPARE(window.windowTitle(), Unconnected);
        QCOMPARE(control<QPlainTextEdit>(window.wifiDialog(), QStringLiteral("Text串口显示"))->toPlainText(),
                 QStringLiteral("正在连接设备 \n"));
        QVERIFY(tool.gatedEntriesEnabled(true));
    }

    void restartEntryWhileConnected()
    {
        ConnectedTool rig;
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        ToolFixture &tool = rig.tool;
        MainWindow &window = *rig.window;
        SimProcess &sim = rig.sim;

        // Spied before the trigger, like the connect spy above, so restartFinished is counted even
        // if it comes quickly.
        QSignalSpy finished(&tool.link.manager(), &LinkManager::restartFinished);
        tool.action(QStringLiteral("CD重启设备"))->trigger();
        // The simulator logs the restart command twice for one press of the entry; by then the
        // caption has already dropped to unconnected.
        QTRY_COMPARE_WITH_TIMEOUT(sim.count(QStringLiteral("restart F4")), 2, 30000);
        QCOMPARE(window.windowTitle(), Unconnected);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // The gated entries stay enabled and the Wi-Fi connection stays open.
        QVERIFY(tool.gatedEntriesEnabled(true));
        // The restart does not close the Wi-Fi client socket; the same connection stays open
        // through it.
        QVERIFY(tool.link.wifiClient().isConnected());
        QVERIFY(window.isVisible());
    }

    // The simulator runs on one end of the socat pair; the tool sees the other end only through
    // the COM7 link in its ports folder, and set.ini picks port 7.
    void serialConnectThroughAPseudoTerminal()
    {
        // Skips the test when socat is missing rather than failing it.
        TZ58_NEED_SOCAT();
        SocatPair pair;
        QVERIFY(pair.start());
        SimProcess sim;
        QVERIFY2(sim.startSerial(pair.endB()), "tz58-sim did not start");
        ToolFixture tool;
        QVERIFY(QDir().mkpath(tool.portsFolder()));
        // The link's name gives the port number that the combo lists, here "7".
        QVERIFY(QFile::link(pair.endA(), QDir(tool.portsFolder()).filePath(QStringLiteral("COM7"))));
        tool.writeSettings(QStringLiteral("版本=20160427\r\n串口=7\r\n波特率=9600\r\n"));
        MainWindow &window = tool.start();

        tool.action(QStringLiteral("CD串口连接"))->trigger();
        SerialConnectDialog &dialog = window.serialDialog();
        QCOMPARE(window.dockedWindow(), &dialog);
        // The menu entry shows the frame; docking the dialog directly leaves it hidden, as
        // serialDialogControls checks.
        QVERIFY(control<QGroupBox>(dialog, QStringLiteral("Frame串口"))->isVisible());
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->currentText(),
                 QStringLiteral("7"));
        // Only one link exists in the ports folder, so the list holds one port.
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->count(), 1);
        // The label shows the canonical path of the link's target, so the expected text resolves
        // the pseudo-terminal path the same way.
        QCOMPARE(control<QLabel>(dialog, QStringLiteral("Label设备"))->text(),
                 QStringLiteral("串口7：") + QFileInfo(pair.endA()).canonicalFilePath() +
                     QStringLiteral("（可以打开）"));
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), SerialConnected, 30000);
        QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"))->toPlainText(),
                 QStringLiteral("正在连接串口 7\n连接成功！"));
        QVERIFY(tool.gatedEntriesEnabled(true));
        QTRY_VERIFY_WITH_TIMEOUT(sim.count(QStringLiteral("handshake")) >= 1, 30000);
    }

    // Installed in a folder the tool may not write to, with set.ini and ports/ placed beside it:
    // the preset address, the direct-test switch and the port link all count, the installed file
    // stays as it was, and what the tool stores goes to the copy in the config folder.
    void settingsBesideReadOnlyProgram()
    {
        // A fake installation: bin holds set.ini and ports/COM7, which links to an empty regular
        // file, so no real serial device is needed.
        QTemporaryDir install;
        const QString bin = install.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(QDir(bin).filePath(QStringLiteral("ports"))));
        const QString device = install.filePath(QStringLiteral("ttyPreset"));
        QFile deviceFile(device);
        QVERIFY(deviceFile.open(QIODevice::WriteOnly));
        deviceFile.close();
        QVERIFY(QFile::link(device, QDir(bin).filePath(QStringLiteral("ports/COM7"))));
        const QString programSettings = QDir(bin).filePath(QStringLiteral("set.ini"));
        // The preset is stored as encodeSettingText encodes it, and the same bytes are compared
        // with the installed file at the end.
        const QByteArray preset = encodeSettingText(QStringLiteral(
            "版本=20160427\r\n串口=7\r\n波特率=9600\r\nIP=10.1.2.3\r\n端口=4000\r\n直接测试=47\r\n"));
        QFile presetFile(programSettings);
        QVERIFY(presetFile.open(QIODevice::WriteOnly));
        // write returns the number of bytes written; comparing it to the size makes a partial
        // write fail here instead of later.
        QCOMPARE(presetFile.write(preset), preset.size());
        presetFile.close();

        const QString config = install.filePath(QStringLiteral("config"));
        // Settings are read from bin and stored in config; the third argument answers false for
        // any path it is given, which is how this test sets up a program folder the tool may not
        // write to.
        ToolFixture tool(SettingsLocation(bin, config, [](const QString &) { return false; }));
        MainWindow &window = tool.start();
        // The gated entries are enabled from the start because the direct-test switch in the
        // preset beside the program is read.
        QVERIFY(tool.gatedEntriesEnabled(true));
        QCOMPARE(control<QLineEdit>(window.wifiDialog(), QStringLiteral("Text地址"))->text(),
                 QStringLiteral("10.1.2.3"));
        QCOMPARE(control<QLineEdit>(window.wifiDialog(), QStringLiteral("Text端口"))->text(),
                 QStringLiteral("4000"));
        SerialConnectDialog &serial = window.serialDialog();
        QCOMPARE(control<ChoiceBoxWidget>(serial, QStringLiteral("Combo串口"))->currentText(),
                 QStringLiteral("7"));
        QCOMPARE(control<QLabel>(serial, QStringLiteral("Label设备"))->text(),
                 QStringLiteral("串口7：") + QFileInfo(device).canonicalFilePath() +
                     QStringLiteral("（可以打开）"));

        // The first write goes to config/set.ini, and that copy still returns the preset's IP, so
        // the preset's values are carried into the copy.
        QVERIFY(Fun_WriteSetting(tool.settingsPath(), QStringLiteral("联动是完全同步"), QStringLiteral("1")));
        QCOMPARE(tool.settingsPath(), QDir(config).filePath(QStringLiteral("set.ini")));
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("IP")), QStringLiteral("10.1.2.3"));
        QFile installed(programSettings);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        // The installed set.ini is byte for byte unchanged after the write.
        QCOMPARE(installed.readAll(), preset);
    }

    void serialDialogControls()
    {
        ToolFixture tool;
        // An empty baud value and no ports folder entries: the test checks what the dialog falls
        // back to in both cases.
        tool.writeSettings(QStringLiteral("版本=20160427\r\n串口=3\r\n波特率=\r\n"));
        QVERIFY(QDir().mkpath(tool.portsFolder()));
        MainWindow &window = tool.start();
        SerialConnectDialog &dialog = window.serialDialog();
        QCOMPARE(dialog.objectName(), QStringLiteral("Form串口"));
        // The frame stays hidden until the menu entry shows it.
        window.Fun_DockWindow(&dialog);
        QVERIFY(!control<QGroupBox>(dialog, QStringLiteral("Frame串口"))->isVisible());
        QCOMPARE(control<QGroupBox>(dialog, QStringLiteral("Frame串口"))->size(),
                 twipsRect(0, 0, 8055, 3735).size());
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->geometry(),
                 twipsRect(1200, 480, 1455, 300));
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率"))->geometry(),
                 twipsRect(1200, 1080, 1455, 300));
        QCOMPARE(control<QPushButton>(dialog, QStringLiteral("Command串口连接"))->geometry(),
                 twipsRect(1200, 2040, 1455, 375));
        QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"))->geometry(),
                 twipsRect(3240, 360, 4095, 3015));
        QCOMPARE(control<QPushButton>(dialog, QStringLiteral("Command串口连接"))->text(),
                 QStringLiteral("连接"));

        // No port can be opened: the list is empty and the field shows the stored port.
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->count(), 0);
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->currentText(),
                 QStringLiteral("3"));
        QCOMPARE(control<QLabel>(dialog, QStringLiteral("Label设备"))->text(),
                 QStringLiteral("串口3没有对应的设备"));
        // Builds the baud list one item at a time from the combo, in its display order.
        QStringList bauds;
        for (int i = 0; i < control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率"))->count(); ++i)
            bauds << control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率"))->itemText(i);
        QCOMPARE(bauds, (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "115200"}));
        // An empty baud value in set.ini shows as 9600.
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率"))->currentText(),
                 QStringLiteral("9600"));

        // Typed keys are discarded in both fields.
        control<QGroupBox>(dialog, QStringLiteral("Frame串口"))->show();
        QTest::keyClicks(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率")),
                         QStringLiteral("57"));
        // After "57", a Backspace, and "12" typed into the port field, both fields still read 9600
        // and 3.
        QTest::keyClick(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率")), Qt::Key_Backspace);
        QTest::keyClicks(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->lineEdit(),
                         QStringLiteral("12"));
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率"))->currentText(),
                 QStringLiteral("9600"));
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->currentText(),
                 QStringLiteral("3"));

        // A baud picked from the list (arrow key) is not stored.
        QTest::keyClick(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率")), Qt::Key_Down);
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo波特率"))->currentText(),
                 QStringLiteral("19200"));
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("波特率")), QString());
    }

    // Two socat pairs are linked as COM2 and COM9, so the list has two ports that can be opened.
    void pickedPortIsStoredAtOnce()
    {
        TZ58_NEED_SOCAT();
        SocatPair first;
        SocatPair second;
        QVERIFY(first.start());
        QVERIFY(second.start());
        ToolFixture tool;
        QVERIFY(QDir().mkpath(tool.portsFolder()));
        QVERIFY(QFile::link(first.endA(), QDir(tool.portsFolder()).filePath(QStringLiteral("COM2"))));
        QVERIFY(QFile::link(second.endA(), QDir(tool.portsFolder()).filePath(QStringLiteral("COM9"))));
        MainWindow &window = tool.start();
        SerialConnectDialog &dialog = window.serialDialog();
        window.Fun_DockWindow(&dialog);
        control<QGroupBox>(dialog, QStringLiteral("Frame串口"))->show();
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->count(), 2);
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->itemText(1),
                 QStringLiteral("9"));
        // With no port key in set.ini the field shows 1, which is not one of the two listed ports.
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->currentText(),
                 QStringLiteral("1"));
        // Picking 2 then 9 from the list with the arrow keys stores each at once.
        QTest::keyClick(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口")), Qt::Key_Down);
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("串口")),
                 control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->currentText());
        // Selecting index 0 in code and then pressing Down moves to 9, which is stored too and
        // updates the label to COM9's target.
        control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->setCurrentIndex(0);
        QTest::keyClick(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口")), Qt::Key_Down);
        QCOMPARE(control<ChoiceBoxWidget>(dialog, QStringLiteral("Combo串口"))->currentText(),
                 QStringLiteral("9"));
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("串口")), QStringLiteral("9"));
        QCOMPARE(control<QLabel>(dialog, QStringLiteral("Label设备"))->text(),
                 QStringLiteral("串口9：") + QFileInfo(second.endA()).canonicalFilePath() +
                     QStringLiteral("（可以打开）"));
        // Choosing ports stores them but never opens a link.
        QVERIFY(tool.link.manager().linkKind() == LinkKind::None);
    }
    // A connect that gets no handshake reply tells why in its log, three seconds after it
    // started; the caption stays "[未连接]".
    void connectWithoutReplyTellsWhy_data()
    {
        // Each row either has the simulator listening but never answering, or has nothing
        // listening at all; `line` holds %1 for the port.
        QTest::addColumn<bool>("listening"); // a simulator that never answers, or nothing at all
        QTest::addColumn<QString>("line");
        QTest::newRow("refused") << false << "连接被拒绝：127.0.0.1:%1 上没有设备在等待连接。";
        QTest::newRow("silent controller") << true << "已连接到 127.0.0.1:%1，但设备没有应答。";
    }
    void connectWithoutReplyTellsWhy()
    {
        QFETCH(bool, listening);
        QFETCH(QString, line);
        SimProcess sim;
        quint16 port = 0;
        if (listening) {
            // Answers nothing at all: every reply goes out with a code the tool ignores.
            QVERIFY2(sim.startTcp({QStringLiteral("--reply-code"), QStringLiteral("93")}),
                     "tz58-sim did not start");
            port = sim.port();
        } else {
            // The probe only reserves a free port: it is destroyed when this block ends, so
            // nothing listens on that port when the tool connects and the connect is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        // The manual clock lets the test check that the explanation waits for clock time and not
        // for real time.
        ToolFixture tool(ToolFixture::Time::Manual);
        tool.writeWifiSettings(port);
        MainWindow &window = tool.start();
        // Read before the trigger, so the difference below measures the whole wait from the start
        // of the connect.
        const qint64 startMs = tool.clock.nowMs();
        tool.action(QStringLiteral("CDWifi连接"))->trigger();
        auto *log = control<QPlainTextEdit>(window.wifiDialog(), QStringLiteral("Text串口显示"));
        // Expected log: the connecting line, then the row's line with the port filled in, then a
        // newline.
        const QString expected = QStringLiteral("正在连接设备 \n") + line.arg(port) + QLatin1Char('\n');
        // runClockUntil waits one real tick for each clock tick, so socket events can arrive; it
        // returns false once 30000 ms of clock time pass without this log.
        QVERIFY(tool.runClockUntil([&] { return log->toPlainText() == expected; }));
        // The explanation appears only after at least ConnectDiagnosisMs of clock time.
        QVERIFY(tool.clock.nowMs() - startMs >= LinkManager::ConnectDiagnosisMs);
        QCOMPARE(window.windowTitle(), Unconnected);
        if (listening)
            QVERIFY(sim.count(QStringLiteral("handshake")) >= 1);
    }

    // The address and port typed into the dialog are checked, stored in set.ini and used.
    void typedAddressIsStoredAndUsed()
    {
        SimProcess sim;
        QVERIFY2(sim.startTcp(), "tz58-sim did not start");
        ToolFixture tool;
        // Stored values differ from what the test types, so any change in set.ini shows that the
        // typed value was stored.
        tool.writeSettings(QStringLiteral("版本=20160427\r\nIP=10.9.9.9\r\n端口=1\r\n"));
        MainWindow &window = tool.start();
        WifiConnectDialog &dialog = window.wifiDialog();
        window.Fun_DockWindow(&dialog);
        auto *address = control<QLineEdit>(dialog, QStringLiteral("Text地址"));
        auto *port = control<QLineEdit>(dialog, QStringLiteral("Text端口"));
        auto *button = control<QPushButton>(dialog, QStringLiteral("Commandtcp连接"));
        auto *log = control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"));
        const auto clickConnect = [&] { clickThroughWindow(button); };

        // A port out of range starts nothing and stores nothing.
        address->setText(QStringLiteral("127.0.0.1"));
        // 70000 is above 65535: the log shows only the refusal, no link is started, and set.ini
        // keeps port 1.
        port->setText(QStringLiteral("70000"));
        clickConnect();
        QCOMPARE(log->toPlainText(), QStringLiteral("端口不正确！请输入1到65535之间的数字。"));
        QCOMPARE(tool.link.manager().linkKind(), LinkKind::None);
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("端口")), QStringLiteral("1"));

        // With a valid port the connect succeeds, and both the typed address and the port replace
        // the old values in set.ini.
        port->setText(QString::number(sim.port()));
        clickConnect();
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), WifiConnected, 30000);
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("IP")), QStringLiteral("127.0.0.1"));
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("端口")), QString::number(sim.port()));
    }

    // What is typed into the port box is what is checked and stored: spaces around the number
    // take no room from it, and a number too long is refused whole, never cut to fit.
    void typedPortIsTakenWhole_data()
    {
        QTest::addColumn<QString>("typed"); // %1 stands for the simulator's port
        QTest::addColumn<bool>("accepted");
        // Spaces on both sides of the port, then a long run before it; both rows must connect, and
        // the field must end up showing just the number.
        QTest::newRow("spaces around") << " %1 " << true;
        QTest::newRow("many spaces before") << "      %1" << true;
        // Six digits, over 65535; cutting it to five digits would give 47101, which is in range,
        // so refusing it shows the text is not shortened to fit.
        QTest::newRow("a digit too many") << "471010" << false;
    }
    void typedPortIsTakenWhole()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        SimProcess sim;
        QVERIFY2(sim.startTcp(), "tz58-sim did not start");
        ToolFixture tool;
        tool.writeSettings(QStringLiteral("版本=20160427\r\nIP=127.0.0.1\r\n端口=1\r\n"));
        MainWindow &window = tool.start();
        WifiConnectDialog &dialog = window.wifiDialog();
        window.Fun_DockWindow(&dialog);
        auto *port = control<QLineEdit>(dialog, QStringLiteral("Text端口"));
        auto *button = control<QPushButton>(dialog, QStringLiteral("Commandtcp连接"));
        // A click through the window handle focuses the port field, then Ctrl+A and Delete clear
        // it, so only the typed text remains.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          port->mapTo(&window, port->rect().center()));
        QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_Delete);
        const QString text = typed.contains(QLatin1String("%1")) ? typed.arg(sim.port()) : typed;
        // Each character goes through the window as a key click; the rows contain only digits and
        // spaces, which toLatin1 keeps unchanged.
        for (const QChar c : text)
            QTest::keyClick(window.windowHandle(), c.toLatin1());
        // The field keeps the spaces exactly as typed; trimming happens only when the button is
        // pressed.
        QCOMPARE(port->text(), text);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&window, button->rect().center()));
        if (accepted) {
            QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), WifiConnected, 30000);
            QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("端口")),
                     QString::number(sim.port()));
            // After an accepted connect the field is rewritten to the bare number that was stored.
            QCOMPARE(port->text(), QString::number(sim.port()));
        } else {
            QCOMPARE(control<QPlainTextEdit>(dialog, QStringLiteral("Text串口显示"))->toPlainText(),
                     QStringLiteral("端口不正确！请输入1到65535之间的数字。"));
            QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("端口")), QStringLiteral("1"));
            QCOMPARE(tool.link.manager().linkKind(), LinkKind::None);
        }
    }
};

// Creates the application object and runs the slots in declaration order; each slot named with
// _data supplies the rows for the slot of the same name without it.
QTEST_MAIN(TestConnectDialogs)
#include "tst_connect_dialogs.moc"
