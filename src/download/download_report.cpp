// Writing download reports.
#include "download/download_report.h"

#include "download/room_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace tz58
{

namespace
{

QString timeText(const QDateTime &time)
{
    // The time is recast at a fixed offset equal to its own, so the ISO text carries that offset
    // explicitly.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QString checksumText(quint32 checksum)
{
    // The checksum is zero-padded to 8 lower-case hex digits: 0x1A2B gives "00001a2b".
    return QStringLiteral("%1").arg(checksum, 8, 16, QLatin1Char('0'));
}

} // namespace

quint32 imageCrc32(const QByteArray &bytes)
{
    // The 256-entry table is built at compile time. Each byte value is shifted through 8 steps,
    // folding in the constant whenever a set low bit drops out.
    static constexpr auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // The CRC starts at all ones and is inverted at the end; each byte indexes the table with the
    // low 8 bits of crc XOR byte. Empty input gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ static_cast<quint8>(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray downloadReportCsv(const QList<DownloadReportRow> &rows)
{
    QString text = QStringLiteral("room,link,time,show file,image length,checksum,result\n");
    // Room, link, show file and result go through csvField. Time, length and checksum are built
    // here and joined as they are. The succeeded flag is not written; only the result text is.
    for (const DownloadReportRow &r : rows)
        text += QStringList{csvField(r.room),
                            csvField(r.link),
                            timeText(r.time),
                            csvField(r.showFile),
                            QString::number(r.imageLength),
                            checksumText(r.checksum),
                            csvField(r.result)}
                    .join(QLatin1Char(',')) +
                QLatin1Char('\n');
    // Encoded as UTF-8.
    return text.toUtf8();
}

QByteArray downloadReportJson(const QList<DownloadReportRow> &rows)
{
    QJsonArray rooms;
    // Unlike the CSV, each JSON object carries the succeeded flag beside the result text.
    for (const DownloadReportRow &r : rows)
        rooms.append(QJsonObject{{QStringLiteral("room"), r.room},
                                 {QStringLiteral("link"), r.link},
                                 {QStringLiteral("time"), timeText(r.time)},
                                 {QStringLiteral("showFile"), r.showFile},
                                 {QStringLiteral("imageLength"), r.imageLength},
                                 {QStringLiteral("checksum"), checksumText(r.checksum)},
                                 {QStringLiteral("succeeded"), r.succeeded},
                                 {QStringLiteral("result"), r.result}});
    // The rows are wrapped in a single object under "rooms" and written indented.
    return QJsonDocument(QJsonObject{{QStringLiteral("rooms"), rooms}}).toJson(QJsonDocument::Indented);
}

} // namespace tz58
