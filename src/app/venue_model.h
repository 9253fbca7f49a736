// VenueModel: the rooms of a venue and the downloads to them, without widgets. The rooms are kept
// in rooms.csv beside set.ini; every change is written at once. A download goes to the selected
// rooms at once, each over a link of its own (a MultiDownload), with the show's image built
// once; "retry failed" downloads the same image again to the rooms that failed. The main link
// is left alone, and a room that the main link's own download is using is refused, as is a
// main download to a room the venue is downloading to. The ticks and the room being edited
// belong to the rooms themselves: they follow a room when rooms above it go, and an import
// keeps them only for the rooms it lists again.
#pragma once

#include "download/download_report.h"
#include "download/multi_download.h"
#include "download/room_list.h"

#include <QDateTime>
#include <QObject>
#include <optional>
#include <vector>

namespace tz58
{

class Link;
class ShowDownload;

class VenueModel : public QObject
{
    Q_OBJECT
public:
    // One room's last download in this session.
    struct RoomState {
        enum class Result { None, Running, Succeeded, Failed };
        Result result = Result::None;
        QString step;    // "连接", "擦除", "第 3/18 块", …
        int percent = 0; // 0..100
        QString text;    // "下载成功！" or where and why it failed
        QDateTime time;  // when it ended
        // What was downloaded: the show file's name, the image's length and CRC-32.
        QString showFile;
        qint64 imageLength = 0;
        quint32 checksum = 0;
    };

    // `roomsPath` is the room file; the clock, the main link and its download must outlive the
    // model.
    VenueModel(QString roomsPath, const Clock &clock, SerialPortDirectory ports, Link &mainLink,
               const ShowDownload &mainDownload, QObject *parent = nullptr);
    ~VenueModel() override;

    // Reads the room file; the problem for the user, or an empty text.
    QString load();
    const QString &roomsPath() const { return roomsPath_; }
    const QList<Room> &rooms() const { return rooms_; }
    const RoomState &state(int room) const { return states_.at(std::size_t(room)); }

    // The ticks of the rooms a download goes to; a new room is ticked.
    bool isTicked(int room) const;
    void setTicked(int room, bool ticked);
    QList<int> tickedRooms() const;
    // The room being edited (selected), or -1.
    int currentRoom() const;
    void setCurrentRoom(int room);

    // Room edits: each returns the problem for the user (nothing changes then) or an empty text;
    // all are refused while a download runs.
    QString addRoom(const QString &name, const QString &link);
    QString editRoom(int room, const QString &name, const QString &link);
    QString removeRoom(int room);
    // Replaces the rooms by those of a CSV file.
    QString importFile(const QString &path);

    // Downloads `image` (of the show file `showFile`) to the rooms given by index; the refusal
    // for the user, or an empty text.
    QString startDownload(const QList<int> &rooms, const QByteArray &image, const QString &showFile);
    // The same image again to the rooms whose last download failed.
    QString retryFailed();
    bool hasFailed() const;
    bool isRunning() const { return download_.isRunning(); }
    void cancel() { download_.cancel(); }
    // "2/3 个房间下载成功，用时 4.2 秒" after a run, empty before.
    const QString &summary() const { return summary_; }
    // One row per room downloaded to in this session, in the rooms' order.
    QList<DownloadReportRow> reportRows() const;
    // Writes the report as CSV; false when the file could not be written.
    bool saveReport(const QString &path) const;

    // Whether the venue is downloading to the line the main link uses now; the room's name then.
    std::optional<QString> busyWithMainLine() const;

    // The controllers whose download has not finished, and those among them whose show is
    // already being erased or written: stopped now, these are left without a complete show.
    struct Unfinished {
        int controllers = 0;
        int erased = 0;
    };
    Unfinished unfinished() const;
    // Where the report of a run stopped by the program's close is kept: beside the room file.
    QString closeReportPath() const;
    // Stops the running downloads (if any still run) because the program closes, notes in each
    // stopped room where it stopped, and writes the report of the session's downloads to
    // closeReportPath(); false when that file could not be written.
    bool stopForClose();

signals:
    void roomsChanged();
    void roomChanged(int room);
    void runningChanged(bool running);

private:
    // What belongs to a room besides its name and link: an identity that edits keep, its tick.
    struct Mark {
        quint64 id = 0;
        bool ticked = true;
    };
    Mark newMark() { return Mark{++lastId_, true}; }
    QString store(const QList<Room> &rooms);
    QString roomProblem(const QString &name, const QString &link, int except, Room &room) const;
    std::optional<DownloadEndpoint> mainLine() const;
    void targetChanged(int index);
    void finished();

    QString roomsPath_;
    Link &mainLink_;
    const ShowDownload &mainDownload_;
    MultiDownload download_;
    QList<Room> rooms_;
    std::vector<RoomState> states_;
    std::vector<Mark> marks_;
    quint64 lastId_ = 0;
    quint64 currentId_ = 0;
    // The rooms of the running (or last) download, by target index.
    QList<int> running_;
    QByteArray image_;
    QString showFile_;
    QString summary_;
};

} // namespace tz58
