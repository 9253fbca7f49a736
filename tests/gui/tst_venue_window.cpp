// Tests of the venue window 场馆 against tz58-sim: rooms typed in and kept in rooms.csv, a
// download to three controllers at once with one that stops answering, 重试失败 to that room once
// a good controller answers in its place, and the CSV report; rooms the main link's download
// is using refused; the room problems told to the user, every bad line of an import; ticks and
// the edited room that follow their rooms; and a close while downloads run.
#include "../support/sim_process.h"
#include "../support/window_input.h"
#include "app/download_window.h"
#include "app/venue_model.h"
#include "app/venue_window.h"
#include "download/download_report.h"
#include "download/room_list.h"
#include "tool_fixture.h"

#include "settings/settings_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpSocket>

using namespace tz58;
using namespace tz58::test;

namespace
{

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The desktop tool with the venue window docked, driven through the main window's own input.
struct VenueRig {
    VenueRig()
    {
        tool.start();
        tool.action(QStringLiteral("CD场馆"))->trigger();
    }
    MainWindow &window() const { return *tool.window; }
    VenueWindow &venue() const { return tool.window->venueWindow(); }
    VenueModel &model() const { return tool.venue; }
    template <typename T> T *get(const char16_t *name) const
    {
        return control<T>(venue(), QString::fromUtf16(name));
    }
    void click(const char16_t *buttonName) const { clickThroughWindow(get<QPushButton>(buttonName)); }
    // Clicks into the field, selects what it holds and types `text` over it.
    void type(const char16_t *fieldName, const QString &text) const
    {
        QWidget *field = get<QLineEdit>(fieldName);
        clickThroughWindow(field);
        QTest::keyClick(window().windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window().windowHandle(), Qt::Key_Delete);
        for (const QChar c : text)
            QTest::keyClick(window().windowHandle(), c.toLatin1());
    }
    void addRoom(const QString &name, const QString &link) const
    {
        type(u"Text名称", name);
        type(u"Text连接", link);
        click(u"Command添加");
    }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = get<QTableWidget>(u"Grid房间")->item(row, column);
        return item ? item->text() : QString();
    }
    int progress(int row) const
    {
        auto *bar = qobject_cast<QProgressBar *>(
            get<QTableWidget>(u"Grid房间")->cellWidget(row, VenueWindow::ColumnProgress));
        return bar ? bar->value() : -1;
    }
    bool finished() const { return !model().isRunning(); }
    // Selects the room's row with a click on its name.
    void selectRow(int row) const
    {
        auto *grid = get<QTableWidget>(u"Grid房间");
        const QRect cell = grid->visualItemRect(grid->item(row, VenueWindow::ColumnName));
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
                          grid->viewport()->mapTo(&window(), cell.center()));
    }
    // Ticks or unticks the room with the keyboard: its row selected, Space.
    void toggleTick(int row) const
    {
        selectRow(row);
        QTest::keyClick(window().windowHandle(), Qt::Key_Space);
    }
    bool ticked(int row) const
    {
        const QTableWidgetItem *item = get<QTableWidget>(u"Grid房间")->item(row, VenueWindow::ColumnName);
        return item && item->checkState() == Qt::Checked;
    }
    QString field(const char16_t *name) const { return get<QLineEdit>(name)->text(); }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(tool.dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    ToolFixture tool;
};

} // namespace

class TestVenueWindow : public QObject
{
    Q_OBJECT
private slots:
    void downloadToThreeRoomsThenRetryTheFailedOne()
    {
        SimProcess a;
        SimProcess b;
        auto silent = std::make_unique<SimProcess>();
        QVERIFY(a.startTcp());
        QVERIFY(b.startTcp());
        QVERIFY(silent->startTcp({"--no-reply-after", "1"}));
        const quint16 silentPort = silent->port();
        VenueRig rig;
        QCOMPARE(rig.window().dockedWindow(), &rig.venue());
        QCOMPARE(rig.venue().objectName(), QStringLiteral("Form场馆"));

        rig.addRoom(QStringLiteral("Hall A"), a.address());
        rig.addRoom(QStringLiteral("Hall B"), b.address());
        rig.addRoom(QStringLiteral("Hall C"), silent->address());
        QVERIFY(rig.tool.messages.shown.isEmpty());
        // Kept beside set.ini as they were typed in.
        const QString roomsPath = QDir(rig.tool.settings.folder()).filePath(QStringLiteral("rooms.csv"));
        QCOMPARE(QString::fromUtf8(fileBytes(roomsPath)),
                 QStringLiteral("name,link\nHall A,%1\nHall B,%2\nHall C,%3\n")
                     .arg(a.address(), b.address(), silent->address()));

        const QByteArray image = rig.tool.image.Fun_BuildImage(*rig.tool.show).image;
        const int blocks = int((image.size() + 199) / 200);
        rig.click(u"Command下载");
        QVERIFY(rig.model().isRunning());
        QVERIFY(!rig.get<QPushButton>(u"Command下载")->isEnabled());
        QVERIFY(rig.get<QPushButton>(u"Command取消")->isEnabled());
        // Every room shows its progress while the downloads run.
        QTRY_VERIFY_WITH_TIMEOUT(rig.progress(0) > 0 || rig.finished(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(rig.finished(), 60000);

        const QString silentFailure =
            QStringLiteral("第 2 块（共 %1 块）：控制器 2 秒内没有应答").arg(blocks);
        QCOMPARE(rig.cell(0, VenueWindow::ColumnResult), QStringLiteral("下载成功！"));
        QCOMPARE(rig.cell(1, VenueWindow::ColumnResult), QStringLiteral("下载成功！"));
        QCOMPARE(rig.cell(2, VenueWindow::ColumnResult), silentFailure);
        QCOMPARE(rig.cell(0, VenueWindow::ColumnStep), QStringLiteral("完成"));
        QCOMPARE(rig.cell(2, VenueWindow::ColumnStep), QStringLiteral("失败"));
        QCOMPARE(rig.progress(0), 100);
        QCOMPARE(rig.progress(1), 100);
        QVERIFY(rig.progress(2) < 100);
        QVERIFY2(
            rig.get<QLabel>(u"Label状态")->text().startsWith(QStringLiteral("2/3 个房间下载成功，用时 ")),
            qPrintable(rig.get<QLabel>(u"Label状态")->text()));
        for (SimProcess *sim : {&a, &b})
            QVERIFY(sim->waitForLine(QStringLiteral("download complete len %1 check ok").arg(image.size()),
                                     30000));
        QCOMPARE(silent->count("download complete"), 0);
        // The main link was left alone.
        QVERIFY(!rig.tool.link.manager().isConnected());
        QVERIFY(rig.tool.messages.shown.isEmpty());

        // A good controller answers in the place of the silent one; only that room is tried again.
        QVERIFY(rig.get<QPushButton>(u"Command重试失败")->isEnabled());
        QVERIFY(silent->stop());
        silent.reset();
        SimProcess good;
        QVERIFY(good.startTcpOn(silentPort));
        rig.click(u"Command重试失败");
        QVERIFY(rig.model().isRunning());
        QCOMPARE(rig.cell(0, VenueWindow::ColumnResult), QStringLiteral("下载成功！"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.finished(), 60000);
        QCOMPARE(rig.cell(2, VenueWindow::ColumnResult), QStringLiteral("下载成功！"));
        QVERIFY(
            good.waitForLine(QStringLiteral("download complete len %1 check ok").arg(image.size()), 30000));
        QCOMPARE(a.count("handshake"), 1);
        QCOMPARE(b.count("handshake"), 1);
        QVERIFY(rig.get<QLabel>(u"Label状态")->text().startsWith(QStringLiteral("1/1 个房间下载成功")));
        QVERIFY(!rig.get<QPushButton>(u"Command重试失败")->isEnabled());

        // The report: one row per room with its last result.
        rig.tool.dialogs.savePath = rig.tool.dir.filePath(QStringLiteral("venue"));
        rig.click(u"Command保存报告");
        QCOMPARE(rig.tool.dialogs.calls.last(), QStringLiteral("save csv"));
        const QStringList lines =
            QString::fromUtf8(fileBytes(rig.tool.dir.filePath(QStringLiteral("venue.csv"))))
                .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QStringLiteral("room,link,time,show file,image length,checksum,result"));
        const QString checksum = QStringLiteral("%1").arg(imageCrc32(image), 8, 16, QLatin1Char('0'));
        const QStringList names{QStringLiteral("Hall A"), QStringLiteral("Hall B"), QStringLiteral("Hall C")};
        const QStringList links{a.address(), b.address(), QStringLiteral("127.0.0.1:%1").arg(silentPort)};
        for (int row = 0; row < 3; ++row) {
            const QStringList f = lines.at(row + 1).split(',');
            QCOMPARE(f.size(), 7);
            QCOMPARE(f.at(0), names.at(row));
            QCOMPARE(f.at(1), links.at(row));
            QVERIFY2(QDateTime::fromString(f.at(2), Qt::ISODate).isValid(), qPrintable(f.at(2)));
            QCOMPARE(f.at(3), QStringLiteral("（未保存）"));
            QCOMPARE(f.at(4), QString::number(image.size()));
            QCOMPARE(f.at(5), checksum);
            QCOMPARE(f.at(6), QStringLiteral("下载成功！"));
        }
    }

    // The main link goes to 127.0.0.1; the room names that controller as it stands, or as
    // localhost.
    void roomTheMainDownloadUsesIsRefused_data()
    {
        QTest::addColumn<QString>("roomHost");
        QTest::newRow("the same address") << "127.0.0.1";
        QTest::newRow("another spelling") << "localhost";
    }
    void roomTheMainDownloadUsesIsRefused()
    {
        QFETCH(QString, roomHost);
        SimProcess sim;
        QVERIFY(sim.startTcp({"--reply-delay", "30"}));
        ToolFixture tool;
        tool.writeWifiSettings(sim.port());
        tool.start();
        tool.action(QStringLiteral("CDWifi连接"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(tool.link.manager().isConnected(), 30000);
        tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QVERIFY(tool.download.isRunning());

        tool.action(QStringLiteral("CD场馆"))->trigger();
        VenueModel &model = tool.venue;
        QCOMPARE(
            model.addRoom(QStringLiteral("Stage"), QStringLiteral("%1:%2").arg(roomHost).arg(sim.port())),
            QString());
        QCOMPARE(model.startDownload({0}, QByteArray(3401, '\0'), QStringLiteral("x.TZ58")),
                 QStringLiteral("主连接正在下载到房间“Stage”，请等它结束！"));
        QVERIFY(!model.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!tool.download.isRunning(), 60000);
        QCOMPARE(sim.count("connected"), 1);

        // The other way round: the venue's download holds off the main one on that controller.
        QCOMPARE(model.startDownload({0}, rigImage(tool), QStringLiteral("x.TZ58")), QString());
        QVERIFY(model.isRunning());
        tool.messages.shown.clear();
        tool.window->downloadWindow().Command下载_Click();
        QVERIFY(!tool.download.isRunning());
        QCOMPARE(tool.messages.shown, QStringList{QStringLiteral("场馆正在下载到房间“Stage”，请等它结束！")});
        QTRY_VERIFY_WITH_TIMEOUT(!model.isRunning(), 60000);
        QCOMPARE(model.state(0).text, QStringLiteral("下载成功！"));
    }

    // Two rooms whose links are two spellings of one controller: ticking both is refused, and
    // nothing reaches the controller.
    void twoRoomsOfOneControllerAreRefused()
    {
        SimProcess sim;
        QVERIFY(sim.startTcp());
        VenueRig rig;
        QCOMPARE(rig.model().addRoom(QStringLiteral("A"), QStringLiteral("localhost:%1").arg(sim.port())),
                 QString());
        QCOMPARE(rig.model().addRoom(QStringLiteral("B"), QStringLiteral("10.9.9.9")), QString());
        QCOMPARE(rig.model().addRoom(QStringLiteral("C"), sim.address()), QString());
        QCOMPARE(rig.model().startDownload({0, 1, 2}, rigImage(rig.tool), QStringLiteral("x.TZ58")),
                 QStringLiteral("房间“A”和“C”是同一个控制器，请只勾选其中一个！"));
        QVERIFY(!rig.model().isRunning());
        // A connection made now is reported after any the venue made before it.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, sim.port());
        QVERIFY(sim.waitForLine("connected", 30000));
        QCOMPARE(sim.count("connected"), 1);
    }

    void roomProblemsAreTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad link") << "Hall"
                                  << "h:0" << QStringLiteral("连接“h:0”不是 地址[:端口] 也不是串口号！");
        QTest::newRow("no name") << ""
                                 << "h:1" << QStringLiteral("房间没有名称！");
        QTest::newRow("name twice") << "first"
                                    << "h:9" << QStringLiteral("房间“first”重复！");
        QTest::newRow("link twice") << "Other"
                                    << "h" << QStringLiteral("连接 h:3219 重复！");
    }
    void roomProblemsAreTold()
    {
        QFETCH(QString, name);
        QFETCH(QString, link);
        QFETCH(QString, message);
        VenueRig rig;
        rig.addRoom(QStringLiteral("First"), QStringLiteral("h:3219"));
        rig.addRoom(name, link);
        QCOMPARE(rig.tool.messages.shown, QStringList{message});
        QCOMPARE(rig.model().rooms().size(), 1);
        QCOMPARE(rig.get<QTableWidget>(u"Grid房间")->rowCount(), 1);
    }

    void badRoomFileIsToldAndImportReplacesTheRooms()
    {
        VenueRig rig;
        const QString csv = rig.tool.dir.filePath(QStringLiteral("import.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("name,link\nA,10.0.0.1\nB,10.0.0.1:3219\n");
        f.close();
        rig.tool.dialogs.openPath = csv;
        rig.click(u"Command导入");
        QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("第 3 行：连接 10.0.0.1:3219 重复！")});
        QVERIFY(rig.model().rooms().isEmpty());

        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"Hall, east\",10.0.0.1\nWest,4\n");
        f.close();
        rig.click(u"Command导入");
        QCOMPARE(rig.tool.messages.shown.size(), 1);
        QCOMPARE(rig.cell(0, VenueWindow::ColumnName), QStringLiteral("Hall, east"));
        QCOMPARE(rig.cell(1, VenueWindow::ColumnLink), QStringLiteral("4"));
        QCOMPARE(RoomList::readFile(rig.model().roomsPath()).rooms.size(), 2);
    }

    void importNamesEveryBadLine()
    {
        VenueRig rig;
        rig.writeFile(QStringLiteral("import.csv"),
                      "name,link\nA,10.0.0.1\nB,bad:0\nC,10.0.0.3\n\"D,10.0.0.4\n");
        rig.tool.dialogs.openPath = rig.tool.dir.filePath(QStringLiteral("import.csv"));
        rig.click(u"Command导入");
        QCOMPARE(rig.tool.messages.shown,
                 QStringList{QStringLiteral(
                     "第 3 行：连接“bad:0”不是 地址[:端口] 也不是串口号！\n第 5 行：引号没有结束！")});
        QVERIFY(rig.model().rooms().isEmpty());
    }

    // A room deleted above a ticked one, or a new list imported: the ticks and the edited room
    // stay with their rooms, and the download goes to the rooms ticked.
    void ticksAndTheEditedRoomFollowTheirRooms()
    {
        VenueRig rig;
        // Ports nothing listens on: each download ends at once with a refused connect.
        rig.addRoom(QStringLiteral("A"), QStringLiteral("127.0.0.1:1"));
        rig.addRoom(QStringLiteral("B"), QStringLiteral("127.0.0.1:2"));
        rig.addRoom(QStringLiteral("C"), QStringLiteral("127.0.0.1:3"));
        QVERIFY(rig.tool.messages.shown.isEmpty());
        rig.toggleTick(1);
        QCOMPARE(rig.model().tickedRooms(), (QList<int>{0, 2}));

        rig.selectRow(0);
        QCOMPARE(rig.field(u"Text名称"), QStringLiteral("A"));
        rig.click(u"Command删除");
        QCOMPARE(rig.cell(0, VenueWindow::ColumnName), QStringLiteral("B"));
        QVERIFY(!rig.ticked(0));
        QVERIFY(rig.ticked(1));
        // The deleted room's text is gone from the fields, and 修改 has no room to change.
        QCOMPARE(rig.field(u"Text名称"), QString());
        QCOMPARE(rig.field(u"Text连接"), QString());
        rig.type(u"Text名称", QStringLiteral("X"));
        rig.type(u"Text连接", QStringLiteral("127.0.0.1:9"));
        rig.click(u"Command修改");
        QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("请先选择一个房间！")});
        QCOMPARE(rig.cell(0, VenueWindow::ColumnName), QStringLiteral("B"));

        // The download goes to C only.
        rig.click(u"Command下载");
        QTRY_VERIFY_WITH_TIMEOUT(rig.finished(), 30000);
        QCOMPARE(rig.model().state(0).result, VenueModel::RoomState::Result::None);
        QCOMPARE(rig.model().state(1).result, VenueModel::RoomState::Result::Failed);

        // B selected and edited: the tick and the selection stay on it.
        rig.selectRow(0);
        rig.type(u"Text名称", QStringLiteral("B2"));
        rig.click(u"Command修改");
        QCOMPARE(rig.cell(0, VenueWindow::ColumnName), QStringLiteral("B2"));
        QVERIFY(!rig.ticked(0));
        QCOMPARE(rig.model().currentRoom(), 0);
        QCOMPARE(rig.field(u"Text名称"), QStringLiteral("B2"));

        // An import: C listed again keeps its tick; new rooms come ticked; B2 is gone, and so is
        // its text from the fields.
        rig.toggleTick(1);
        rig.selectRow(0);
        rig.writeFile(QStringLiteral("new.csv"), "name,link\nN,127.0.0.1:5\nC,127.0.0.1:3\nB,127.0.0.1:2\n");
        rig.tool.dialogs.openPath = rig.tool.dir.filePath(QStringLiteral("new.csv"));
        rig.tool.messages.shown.clear();
        rig.click(u"Command导入");
        QVERIFY(rig.tool.messages.shown.isEmpty());
        QCOMPARE(rig.model().rooms().size(), 3);
        QVERIFY(rig.ticked(0));
        QVERIFY(!rig.ticked(1));
        QVERIFY(rig.ticked(2));
        QCOMPARE(rig.model().currentRoom(), -1);
        QCOMPARE(rig.field(u"Text名称"), QString());
        QCOMPARE(rig.field(u"Text连接"), QString());
        rig.click(u"Command下载");
        QTRY_VERIFY_WITH_TIMEOUT(rig.finished(), 30000);
        QVERIFY(rig.model().state(0).result != VenueModel::RoomState::Result::None);
        QCOMPARE(rig.model().state(1).result, VenueModel::RoomState::Result::None);
        QVERIFY(rig.model().state(2).result != VenueModel::RoomState::Result::None);
    }

    // A close while the venue downloads asks first whether to stop; No leaves the download
    // running; Yes stops it and keeps the report of each room beside rooms.csv, then the usual
    // question follows.
    void closeWhileTheVenueDownloads()
    {
        SimProcess sim;
        QVERIFY(sim.startTcp({"--reply-delay", "150"}));
        VenueRig rig;
        rig.addRoom(QStringLiteral("Hall"), sim.address());
        rig.click(u"Command下载");
        QTRY_VERIFY_WITH_TIMEOUT(rig.model().state(0).step.startsWith(QStringLiteral("第 ")), 30000);

        rig.tool.messages.answers = {false};
        rig.window().close();
        QCOMPARE(rig.tool.messages.questions.size(), 1);
        const QString report = QDir(rig.tool.settings.folder()).filePath(QStringLiteral("venue-report.csv"));
        QCOMPARE(
            rig.tool.messages.questions.first(),
            QStringLiteral("正在下载到 1 个控制器。现在停止，1 个控制器将没有完整的演出，需要重新下载。\n"
                           "停止后各控制器的下载情况将记在 %1。\n要停止下载并关闭程序吗？")
                .arg(QDir::toNativeSeparators(report)));
        QVERIFY(rig.model().isRunning());
        QCOMPARE(rig.window().dockedWindow(), &rig.venue());
        QVERIFY(!QFile::exists(report));

        rig.tool.messages.answers = {true, false};
        rig.window().close();
        QCOMPARE(rig.tool.messages.questions.size(), 3);
        QCOMPARE(rig.tool.messages.questions.at(2), QStringLiteral("要关闭程序吗？"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.finished(), 30000);
        const QStringList lines = QString::fromUtf8(fileBytes(report)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Hall,%1,").arg(sim.address())),
                 qPrintable(lines.at(1)));
        QVERIFY2(lines.at(1).contains(QStringLiteral("程序关闭时停止（第 ")), qPrintable(lines.at(1)));
        QCOMPARE(sim.count("download complete"), 0);
    }

    // The downloads end while the stop question is open: Yes stops nothing, and the report that
    // the question named is written all the same.
    void downloadsEndWhileTheCloseAsks()
    {
        SimProcess sim;
        QVERIFY(sim.startTcp({"--reply-delay", "20"}));
        VenueRig rig;
        rig.addRoom(QStringLiteral("Hall"), sim.address());
        rig.click(u"Command下载");
        QVERIFY(rig.model().isRunning());
        bool endedWhileAsking = false;
        rig.tool.messages.onQuestion = [&](const QString &) {
            if (rig.tool.messages.questions.size() == 1)
                endedWhileAsking = QTest::qWaitFor([&] { return rig.finished(); }, 60000);
        };
        rig.tool.messages.answers = {true, false};
        rig.window().close();
        QVERIFY(endedWhileAsking);
        QCOMPARE(rig.tool.messages.questions.size(), 2);
        const QString report = QDir(rig.tool.settings.folder()).filePath(QStringLiteral("venue-report.csv"));
        const QStringList lines = QString::fromUtf8(fileBytes(report)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).endsWith(QStringLiteral(",下载成功！")), qPrintable(lines.at(1)));
    }

    // The same for the main link's download: the stop is noted in downloads.log.
    void closeWhileTheMainLinkDownloads()
    {
        SimProcess sim;
        QVERIFY(sim.startTcp({"--reply-delay", "150"}));
        ToolFixture tool;
        tool.writeWifiSettings(sim.port());
        tool.start();
        tool.action(QStringLiteral("CDWifi连接"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(tool.link.manager().isConnected(), 30000);
        tool.action(QStringLiteral("CD下载到设备"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(tool.download.blocksDone() >= 1, 30000);

        const QString log = QDir(tool.settings.folder()).filePath(QStringLiteral("downloads.log"));
        tool.messages.answers = {true, false};
        tool.window->close();
        QCOMPARE(tool.messages.questions.size(), 2);
        QVERIFY2(tool.messages.questions.first().startsWith(
                     QStringLiteral("正在下载到 1 个控制器。现在停止，1 个控制器将没有完整的演出")),
                 qPrintable(tool.messages.questions.first()));
        QVERIFY(tool.messages.questions.first().contains(QDir::toNativeSeparators(log)));
        QVERIFY(!tool.download.isRunning());
        const QString line = QString::fromUtf8(fileBytes(log));
        QVERIFY2(line.contains(QStringLiteral("程序关闭时停止下载到 127.0.0.1:%1（第 ").arg(sim.port())),
                 qPrintable(line));
        QCOMPARE(line.count('\n'), 1);
    }

private:
    static QByteArray rigImage(ToolFixture &tool) { return tool.image.Fun_BuildImage(*tool.show).image; }
};

QTEST_MAIN(TestVenueWindow)
#include "tst_venue_window.moc"
