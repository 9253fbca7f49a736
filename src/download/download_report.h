// The report of a download to several rooms: one row per room with its link, the time it
// ended, the show file, the image's length and CRC-32, and the result; written as CSV (with a
// header line) or as JSON.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tz58
{

struct DownloadReportRow {
    QString room;
    QString link;
    QDateTime time;
    QString showFile;
    qint64 imageLength = 0;
    quint32 checksum = 0;
    bool succeeded = false;
    QString result;
};

// CRC-32 (the one of zip and PNG) of the image, as the report gives it.
quint32 imageCrc32(const QByteArray &bytes);
// "room,link,time,show file,image length,checksum,result" and one line per row; the time as
// ISO 8601 with its offset, the checksum as 8 hex digits.
QByteArray downloadReportCsv(const QList<DownloadReportRow> &rows);
// {"rooms": [{"room": …, "link": …, "time": …, "showFile": …, "imageLength": …, "checksum": …,
// "succeeded": …, "result": …}, …]}
QByteArray downloadReportJson(const QList<DownloadReportRow> &rows);

} // namespace tz58
