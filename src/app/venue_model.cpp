// The rooms of a venue and the downloads to them.
#include "app/venue_model.h"

#include "app/tool_texts.h"
#include "common/file_io.h"
#include "download/show_download.h"
#include "link/link.h"

#include <algorithm>

namespace tz58
{

namespace
{
QString runningText()
{
    return QStringLiteral("场馆正在下载，请等它结束！");
}
} // namespace

VenueModel::VenueModel(QString roomsPath, const Clock &clock, SerialPortDirectory ports, Link &mainLink,
                       const ShowDownload &mainDownload, QObject *parent)
    : QObject(parent), roomsPath_(std::move(roomsPath)), mainLink_(mainLink), mainDownload_(mainDownload),
      download_(clock, std::move(ports))
{
    connect(&download_, &MultiDownload::targetChanged, this, &VenueModel::targetChanged);
    connect(&download_, &MultiDownload::finished, this, &VenueModel::finished);
}

VenueModel::~VenueModel() = default;

QString VenueModel::load()
{
    const RoomListRead read = RoomList::readFile(roomsPath_);
    if (!read.ok())
        return roomListProblemText(read.problem);
    rooms_ = read.rooms;
    states_.assign(std::size_t(rooms_.size()), RoomState{});
    emit roomsChanged();
    return {};
}

QString VenueModel::store(const QList<Room> &rooms)
{
    if (!RoomList::writeFile(roomsPath_, rooms))
        return QStringLiteral("无法写入房间文件 %1！").arg(roomsPath_);
    rooms_ = rooms;
    return {};
}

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
    if (rooms_.size() >= RoomList::MaxRooms)
        return QStringLiteral("房间不能超过 %1 个！").arg(RoomList::MaxRooms);
    if (QString problem = store(rooms_ + QList<Room>{room}); !problem.isEmpty())
        return problem;
    states_.emplace_back();
    emit roomsChanged();
    return {};
}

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
    states_.erase(states_.begin() + index);
    emit roomsChanged();
    return {};
}

QString VenueModel::importFile(const QString &path)
{
    if (isRunning())
        return runningText();
    const RoomListRead read = RoomList::readFile(path);
    if (!read.ok())
        return roomListProblemText(read.problem);
    if (read.rooms.isEmpty())
        return QStringLiteral("文件里没有房间！");
    if (QString problem = store(read.rooms); !problem.isEmpty())
        return problem;
    states_.assign(std::size_t(rooms_.size()), RoomState{});
    emit roomsChanged();
    return {};
}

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

std::optional<QString> VenueModel::busyWithMainLine() const
{
    const auto main = mainLine();
    if (!isRunning() || !main)
        return std::nullopt;
    for (int i = 0; i < download_.size(); ++i)
        if (!download_.target(i).finished() && download_.target(i).endpoint().sameLine(*main))
            return rooms_.value(running_.value(i)).name;
    return std::nullopt;
}

QString VenueModel::startDownload(const QList<int> &rooms, const QByteArray &image, const QString &showFile)
{
    if (isRunning())
        return runningText();
    if (rooms.isEmpty())
        return QStringLiteral("请先勾选要下载的房间！");
    QList<DownloadEndpoint> endpoints;
    const auto main = mainLine();
    for (const int room : rooms) {
        if (room < 0 || room >= rooms_.size())
            return QStringLiteral("请先勾选要下载的房间！");
        const Room &r = rooms_.at(room);
        if (main && mainDownload_.isRunning() && r.endpoint.sameLine(*main))
            return QStringLiteral("主连接正在下载到房间“%1”，请等它结束！").arg(r.name);
        endpoints << r.endpoint;
    }
    running_ = rooms;
    image_ = image;
    showFile_ = showFile;
    summary_.clear();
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

void VenueModel::finished()
{
    summary_ = QStringLiteral("%1/%2 个房间下载成功，用时 %3 秒")
                   .arg(download_.succeededCount())
                   .arg(download_.size())
                   .arg(double(download_.elapsedMs()) / 1000.0, 0, 'f', 1);
    emit runningChanged(false);
}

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

bool VenueModel::saveReport(const QString &path) const
{
    return writeFileAtomically(path, downloadReportCsv(reportRows())) == FileWriteStatus::Written;
}

} // namespace tz58
