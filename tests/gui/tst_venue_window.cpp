// Tests of the venue window 场馆 against tz58-sim: rooms typed in and kept in rooms.csv, a
// download to three controllers at once with one that stops answering, 重试失败 to that room once
// a good controller answers in its place, and the CSV report; rooms the main link's download
// is using refused; and the room problems told to the user.
#include "../support/sim_process.h"
#include "app/download_window.h"
#include "app/venue_model.h"
#include "app/venue_window.h"
#include "download/download_report.h"
#include "download/room_list.h"
#include "tool_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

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
    VenueModel &model() const { return tool.window->venue(); }
    template <typename T> T *get(const char16_t *name) const
    {
        return control<T>(venue(), QString::fromUtf16(name));
    }
    void click(const char16_t *buttonName) const
    {
        QWidget *b = get<QPushButton>(buttonName);
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
                          b->mapTo(&window(), b->rect().center()));
    }
    // Clicks into the field, selects what it holds and types `text` over it.
    void type(const char16_t *fieldName, const QString &text) const
    {
        QWidget *field = get<QLineEdit>(fieldName);
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
                          field->mapTo(&window(), field->rect().center()));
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

    void roomTheMainDownloadUsesIsRefused()
    {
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
        VenueModel &model = tool.window->venue();
        QCOMPARE(model.addRoom(QStringLiteral("Stage"), QStringLiteral("127.0.0.1:%1").arg(sim.port())),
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

private:
    static QByteArray rigImage(ToolFixture &tool) { return tool.image.Fun_BuildImage(*tool.show).image; }
};

QTEST_MAIN(TestVenueWindow)
#include "tst_venue_window.moc"
