// The rooms of a venue and the downloads to them.
#include "app/venue_model.h"

#include "app/tool_texts.h"
#include "common/file_io.h"
#include "download/controller_address.h"
#include "download/show_download.h"
#include "link/link.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tz58
{

namespace
{
// The same refusal is returned by every edit, import and start attempted while a venue download
// runs.
QString runningText()
{
    return QStringLiteral("场馆正在下载，请等它结束！");
}
} // namespace

// The MultiDownload's per-target and finish signals are routed into this model, which turns them
// into room states and a summary.
VenueModel::VenueModel(QString roomsPath, const Clock &clock, SerialPortDirectory ports, Link &mainLink,
                       const ShowDownload &mainDownload, QObject *parent)
    : QObject(parent), roomsPath_(std::move(roomsPath)), mainLink_(mainLink), mainDownload_(mainDownload),
      download_(clock, std::move(ports))
{
    connect(&download_, &MultiDownload::targetChanged, this, &VenueModel::targetChanged);
    connect(&download_, &MultiDownload::finished, this, &VenueModel::finished);
}

VenueModel::~VenueModel() = default;

// If the file has problems, their text is returned and the current rooms, states and marks are
// left untouched. On success every room gets a fresh state and a fresh mark, so ticks and the
// current room are cleared. An empty return means success.
QString VenueModel::load()
{
    const RoomListRead read = RoomList::readFile(roomsPath_);
    if (!read.ok())
        return roomListProblemsText(read.problems);
    rooms_ = read.rooms;
    // states_ and marks_ stay index-parallel to rooms_; every method below that changes rooms_
    // resizes both to match.
    states_.assign(std::size_t(rooms_.size()), RoomState{});
    marks_.clear();
    for (qsizetype i = 0; i < rooms_.size(); ++i)
        marks_.push_back(newMark());
    currentId_ = 0;
    emit roomsChanged();
    return {};
}

// The file is written first, and rooms_ changes only if the write succeeded, so memory never holds
// a list the file lacks. Callers adjust states_ and marks_ only after this returns empty.
QString VenueModel::store(const QList<Room> &rooms)
{
    if (!RoomList::writeFile(roomsPath_, rooms))
        return QStringLiteral("无法写入房间文件 %1！").arg(roomsPath_);
    rooms_ = rooms;
    return {};
}

// This fills `room` and checks it against every other room, skipping the one at `except` (pass -1
// to check against all), so an edited room is not reported as a duplicate of itself. `room` is
// only meaningful when the returned text is empty.
QString VenueModel::roomProblem(const QString &name, const QString &link, int except, Room &room) const
{
    const auto endpoint = DownloadEndpoint::parse(link);
    if (!endpoint)
        return QStringLiteral("连接“%1”不是 地址[:端口] 也不是串口号！").arg(link.trimmed());
    room = Room{name.trimmed(), *endpoint};
    QList<Room> others = rooms_;
    if (except >= 0)
        others.removeAt(except);
    return roomListProblemText(RoomList::check(room, others));
}

QString VenueModel::addRoom(const QString &name, const QString &link)
{
    if (isRunning())
        return runningText();
    Room room;
    if (QString problem = roomProblem(name, link, -1, room); !problem.isEmpty())
        return problem;
    // The cap is checked after validation, so a malformed entry reports its own problem before the
    // "too many rooms" refusal.
    if (rooms_.size() >= RoomList::MaxRooms)
        return QStringLiteral("房间不能超过 %1 个！").arg(RoomList::MaxRooms);
    if (QString problem = store(rooms_ + QList<Room>{room}); !problem.isEmpty())
        return problem;
    // The new state and mark are appended only after the write succeeded. The new mark's id
    // becomes current, so the added room is selected.
    states_.emplace_back();
    marks_.push_back(newMark());
    currentId_ = marks_.back().id;
    emit roomsChanged();
    return {};
}

// A successful edit resets the room's state, so results from its old controller disappear. The
// room keeps its mark, so its tick and selection survive.
QString VenueModel::editRoom(int index, const QString &name, const QString &link)
{
    if (isRunning())
        return runningText();
    if (index < 0 || index >= rooms_.size())
        return QStringLiteral("请先选择一个房间！");
    Room room;
    if (QString problem = roomProblem(name, link, index, room); !problem.isEmpty())
        return problem;
    QList<Room> rooms = rooms_;
    rooms[index] = room;
    if (QString problem = store(rooms); !problem.isEmpty())
        return problem;
    states_[std::size_t(index)] = RoomState{};
    emit roomsChanged();
    return {};
}

QString VenueModel::removeRoom(int index)
{
    if (isRunning())
        return runningText();
    if (index < 0 || index >= rooms_.size())
        return QStringLiteral("请先选择一个房间！");
    QList<Room> rooms = rooms_;
    rooms.removeAt(index);
    if (QString problem = store(rooms); !problem.isEmpty())
        return problem;
    // The same index is erased from both parallel vectors. If the removed room was current,
    // currentRoom() now returns -1 because its id is gone.
    states_.erase(states_.begin() + index);
    marks_.erase(marks_.begin() + index);
    emit roomsChanged();
    return {};
}

// The whole list is replaced; a file with no rooms is refused so that an import cannot empty the
// venue.
QString VenueModel::importFile(const QString &path)
{
    if (isRunning())
        return runningText();
    const RoomListRead read = RoomList::readFile(path);
    if (!read.ok())
        return roomListProblemsText(read.problems);
    if (read.rooms.isEmpty())
        return QStringLiteral("文件里没有房间！");
    const QList<Room> before = rooms_;
    if (QString problem = store(read.rooms); !problem.isEmpty())
        return problem;
    // A room listed again as it was (same name and controller) stays the same room; every other
    // one is new.
    std::vector<Mark> marks;
    // rooms_ now holds the imported list. Each room takes the mark of the first earlier room with
    // the same name and the same line, found by its position in `before`, which matches marks_.
    // For example, going from [A, B] to [B, C], B keeps its tick and id and C gets a new mark. All
    // states are reset regardless.
    for (const Room &room : rooms_) {
        const auto same = std::find_if(before.begin(), before.end(), [&room](const Room &old) {
            return old.name == room.name && old.endpoint.sameLine(room.endpoint);
        });
        marks.push_back(same == before.end() ? newMark() : marks_[std::size_t(same - before.begin())]);
    }
    marks_ = std::move(marks);
    states_.assign(std::size_t(rooms_.size()), RoomState{});
    emit roomsChanged();
    return {};
}

// An out-of-range index reads as unticked, and setTicked ignores it.
bool VenueModel::isTicked(int room) const
{
    return room >= 0 && room < int(marks_.size()) && marks_[std::size_t(room)].ticked;
}

void VenueModel::setTicked(int room, bool ticked)
{
    if (room >= 0 && room < int(marks_.size()))
        marks_[std::size_t(room)].ticked = ticked;
}

QList<int> VenueModel::tickedRooms() const
{
    QList<int> rooms;
    for (int i = 0; i < int(marks_.size()); ++i)
        if (marks_[std::size_t(i)].ticked)
            rooms << i;
    return rooms;
}

// The current room is held as a mark id rather than an index, so it follows the room through
// removals and imports. An id of 0 stands for "none".
int VenueModel::currentRoom() const
{
    if (currentId_ == 0)
        return -1;
    for (int i = 0; i < int(marks_.size()); ++i)
        if (marks_[std::size_t(i)].id == currentId_)
            return i;
    return -1;
}

void VenueModel::setCurrentRoom(int room)
{
    currentId_ = room >= 0 && room < int(marks_.size()) ? marks_[std::size_t(room)].id : 0;
}

// This is the main window's link as an endpoint: Wi-Fi becomes "host:port" and serial becomes the
// port number. With no link it returns nullopt.
std::optional<DownloadEndpoint> VenueModel::mainLine() const
{
    const LinkManager &manager = mainLink_.manager();
    switch (manager.linkKind()) {
    case LinkKind::Wifi:
        return DownloadEndpoint::tcp(manager.wifiHost() + QLatin1Char(':') + manager.wifiPort());
    case LinkKind::Serial:
        return DownloadEndpoint::serial(QString::number(manager.serialPortNumber()));
    case LinkKind::None:
        break;
    }
    return std::nullopt;
}

// This gives the name of the room whose unfinished venue target reaches the same controller as the
// main link. It returns nullopt when no venue download runs, there is no main link, or nothing
// matches.
std::optional<QString> VenueModel::busyWithMainLine() const
{
    const auto main = mainLine();
    if (!isRunning() || !main)
        return std::nullopt;
    // Compared by the controller reached, not by how its address is written.
    const auto mainAddress = ControllerAddress::of(*main, mainLink_.serialPort().directory());
    for (int i = 0; i < download_.size(); ++i)
        if (!download_.target(i).finished() &&
            ControllerAddress::of(download_.target(i).endpoint(), download_.ports())
                .sameController(mainAddress))
            return rooms_.value(running_.value(i)).name;
    return std::nullopt;
}

// All checks run before any state changes, so a refusal leaves every room as it was. The checks
// are: already running, nothing ticked, a bad index, a room that is the main download's controller
// (checked only while that download runs), and two rooms on one controller.
QString VenueModel::startDownload(const QList<int> &rooms, const QByteArray &image, const QString &showFile)
{
    if (isRunning())
        return runningText();
    if (rooms.isEmpty())
        return QStringLiteral("请先勾选要下载的房间！");
    QList<DownloadEndpoint> endpoints;
    const auto main = mainLine();
    // Compared by the controller reached, not by how its address is written.
    const auto mainAddress =
        main && mainDownload_.isRunning()
            ? std::optional(ControllerAddress::of(*main, mainLink_.serialPort().directory()))
            : std::nullopt;
    for (const int room : rooms) {
        if (room < 0 || room >= rooms_.size())
            return QStringLiteral("请先勾选要下载的房间！");
        const Room &r = rooms_.at(room);
        if (mainAddress && ControllerAddress::of(r.endpoint, download_.ports()).sameController(*mainAddress))
            return QStringLiteral("主连接正在下载到房间“%1”，请等它结束！").arg(r.name);
        endpoints << r.endpoint;
    }
    // The pair holds positions in endpoints, which line up with positions in rooms; that is why
    // rooms.at() turns them back into room indices.
    if (const auto same = findSameController(endpoints, download_.ports()))
        return QStringLiteral("房间“%1”和“%2”是同一个控制器，请只勾选其中一个！")
            .arg(rooms_.at(rooms.at(same->first)).name, rooms_.at(rooms.at(same->second)).name);
    // Target i of the MultiDownload belongs to room running_[i], because endpoints was built in
    // the same order.
    running_ = rooms;
    image_ = image;
    showFile_ = showFile;
    summary_.clear();
    // The checksum is computed once and copied into each room's state, so the report shows what
    // was sent even after the image changes.
    const quint32 checksum = imageCrc32(image_);
    for (const int room : rooms)
        states_[std::size_t(room)] = RoomState{RoomState::Result::Running,
                                               QStringLiteral("等待"),
                                               0,
                                               {},
                                               {},
                                               showFile_,
                                               image_.size(),
                                               checksum};
    // runningChanged fires before start(). The loop after start() pushes each target's first step
    // into its row without waiting for a signal from the download.
    emit runningChanged(true);
    download_.start(endpoints, image_);
    for (int i = 0; i < download_.size(); ++i)
        targetChanged(i);
    return {};
}

bool VenueModel::hasFailed() const
{
    return std::any_of(states_.begin(), states_.end(),
                       [](const RoomState &s) { return s.result == RoomState::Result::Failed; });
}

// Failed rooms are collected in index order and sent the image and show file of the last start,
// not the current show. Rooms never downloaded, or already succeeded, are left out.
QString VenueModel::retryFailed()
{
    QList<int> failed;
    for (int i = 0; i < int(states_.size()); ++i)
        if (states_[std::size_t(i)].result == RoomState::Result::Failed)
            failed << i;
    if (failed.isEmpty())
        return QStringLiteral("没有下载失败的房间！");
    return startDownload(failed, image_, showFile_);
}

// running_ maps the target index to its room; an index that no longer maps is ignored. Step and
// percent refresh on every call, but result, text and time are set only the first time a finished
// target is seen while still Running.
void VenueModel::targetChanged(int index)
{
    const int room = running_.value(index, -1);
    if (room < 0 || room >= int(states_.size()) || index >= download_.size())
        return;
    const DownloadTarget &t = download_.target(index);
    RoomState &s = states_[std::size_t(room)];
    s.step = targetStepText(t);
    s.percent = t.percent();
    if (t.finished() && s.result == RoomState::Result::Running) {
        s.result = t.succeeded() ? RoomState::Result::Succeeded : RoomState::Result::Failed;
        s.text = t.succeeded() ? downloadSucceededText() : targetFailureText(t.failure());
        s.time = QDateTime::currentDateTime();
    }
    emit roomChanged(room);
}

// The summary gives succeeded/total and the elapsed seconds to one decimal: 3 of 4 in 12345 ms
// gives "3/4 个房间下载成功，用时 12.3 秒".
void VenueModel::finished()
{
    summary_ = QStringLiteral("%1/%2 个房间下载成功，用时 %3 秒")
                   .arg(download_.succeededCount())
                   .arg(download_.size())
                   .arg(double(download_.elapsedMs()) / 1000.0, 0, 'f', 1);
    emit runningChanged(false);
}

// There is one row per room that has an outcome, in room order; rooms never tried or still running
// are skipped. The show file, length and checksum come from the state recorded at start.
QList<DownloadReportRow> VenueModel::reportRows() const
{
    QList<DownloadReportRow> rows;
    for (int i = 0; i < rooms_.size(); ++i) {
        const RoomState &s = states_[std::size_t(i)];
        if (s.result == RoomState::Result::None || s.result == RoomState::Result::Running)
            continue;
        const bool ok = s.result == RoomState::Result::Succeeded;
        rows << DownloadReportRow{rooms_.at(i).name,
                                  rooms_.at(i).endpoint.text(),
                                  s.time,
                                  s.showFile,
                                  s.imageLength,
                                  s.checksum,
                                  ok,
                                  s.text};
    }
    return rows;
}

// controllers counts unfinished targets; erased counts those among them past the erase. Both stay
// 0 when nothing runs.
VenueModel::Unfinished VenueModel::unfinished() const
{
    Unfinished u;
    if (!isRunning())
        return u;
    for (int i = 0; i < download_.size(); ++i) {
        const DownloadTarget &t = download_.target(i);
        if (t.finished())
            continue;
        ++u.controllers;
        // The download starts with the erase; before it, the controller still holds its show.
        if (t.phase() == DownloadTarget::Phase::Downloading || t.phase() == DownloadTarget::Phase::Finishing)
            ++u.erased;
    }
    return u;
}

// The report goes beside the rooms file under a fixed name.
QString VenueModel::closeReportPath() const
{
    return QFileInfo(roomsPath_).dir().filePath(QStringLiteral("venue-report.csv"));
}

// Each unfinished room's step is read before cancel(), which would change what targetStepText
// shows. Each such room is then marked Failed with that step in its message, and the report is
// written. The return is whether that write succeeded.
bool VenueModel::stopForClose()
{
    // Where each room was, before the stop turns it into a failure.
    std::vector<std::pair<int, QString>> stopped;
    for (int i = 0; i < download_.size(); ++i) {
        const int room = running_.value(i, -1);
        if (room >= 0 && room < int(states_.size()) && !download_.target(i).finished())
            stopped.emplace_back(room, targetStepText(download_.target(i)));
    }
    download_.cancel();
    for (const auto &[room, step] : stopped) {
        RoomState &s = states_[std::size_t(room)];
        s.result = RoomState::Result::Failed;
        s.text = QStringLiteral("程序关闭时停止（%1），请重新下载").arg(step);
        s.time = QDateTime::currentDateTime();
        emit roomChanged(room);
    }
    return saveReport(closeReportPath());
}

bool VenueModel::saveReport(const QString &path) const
{
    // Only FileWriteStatus::Written counts as success.
    return writeFileAtomically(path, downloadReportCsv(reportRows())) == FileWriteStatus::Written;
}

} // namespace tz58
