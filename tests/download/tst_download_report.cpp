// Tests of the download report: the CRC-32 of an image, CSV fields quoted where needed, the time
// with its offset, and the JSON rows.
#include "download/download_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace tz58;

namespace
{
// Every row shares the link, a time at +08:00, the show file, image length 3401 and checksum
// 0x0badf00d. Only room, success and result text differ.
DownloadReportRow row(const QString &room, bool ok, const QString &result)
{
    return {room,
            QStringLiteral("10.0.0.1:3219"),
            QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(8 * 3600)),
            QStringLiteral("演出.TZ58"),
            3401,
            0x0badf00d,
            ok,
            result};
}
} // namespace

class TestDownloadReport : public QObject
{
    Q_OBJECT
private slots:
    void crc32_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("crc");
        // The check values of CRC-32 as zip and PNG use it.
        QTest::newRow("check string") << QByteArray("123456789") << quint32(0xCBF43926);
        // An empty image has CRC 0.
        QTest::newRow("empty") << QByteArray() << quint32(0);
        QTest::newRow("one zero byte") << QByteArray(1, '\0') << quint32(0xD202EF8D);
    }
    void crc32()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, crc);
        QCOMPARE(imageCrc32(bytes), crc);
    }

    // The expected CSV starts with a header line and ends every row with a newline. The time is
    // written with its offset, and the checksum as 8 lowercase hex digits with a leading zero.
    void csvRows()
    {
        const QByteArray csv = downloadReportCsv(
            {row(QStringLiteral("大厅"), true, QStringLiteral("下载成功！")),
             row(QStringLiteral("Hall \"B\", east"), false, QStringLiteral("第 2 块：失败, 断开"))});
        // Fields holding a comma or a quote are quoted, with inner quotes doubled. Chinese text
        // and full-width punctuation are left unquoted.
        QCOMPARE(
            QString::fromUtf8(csv),
            QStringLiteral("room,link,time,show file,image length,checksum,result\n"
                           "大厅,10.0.0.1:3219,2024-03-05T14:07:09+08:00,演出.TZ58,3401,0badf00d,下载成功！\n"
                           "\"Hall \"\"B\"\", east\",10.0.0.1:3219,2024-03-05T14:07:09+08:00,演出.TZ58,3401,"
                           "0badf00d,\"第 2 块：失败, 断开\"\n"));
    }

    // The report is a JSON object whose rooms array holds one object per row.
    void jsonRows()
    {
        const QJsonArray rooms =
            QJsonDocument::fromJson(
                downloadReportJson({row(QStringLiteral("A"), false, QStringLiteral("x"))}))
                .object()
                .value(QStringLiteral("rooms"))
                .toArray();
        QCOMPARE(rooms.size(), 1);
        const QJsonObject o = rooms.first().toObject();
        QCOMPARE(o.value("room").toString(), QStringLiteral("A"));
        QCOMPARE(o.value("time").toString(), QStringLiteral("2024-03-05T14:07:09+08:00"));
        QCOMPARE(o.value("imageLength").toInteger(), 3401);
        QCOMPARE(o.value("checksum").toString(), QStringLiteral("0badf00d"));
        // The default of true means a missing key cannot pass as false.
        QCOMPARE(o.value("succeeded").toBool(true), false);
        QCOMPARE(o.value("showFile").toString(), QStringLiteral("演出.TZ58"));
    }
};

QTEST_GUILESS_MAIN(TestDownloadReport)
#include "tst_download_report.moc"
