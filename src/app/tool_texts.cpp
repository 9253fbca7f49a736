// The Chinese table of the tool's words.
#include "app/tool_texts.h"

#include <QDir>

namespace tz58
{

QString showProblemText(const ShowProblem &p)
{
    const QString path = QDir::toNativeSeparators(p.path);
    switch (p.kind) {
    case ShowProblem::None:
        break;
    case ShowProblem::ChannelCountOutOfRange:
        return QStringLiteral("灯具%1的通道数不在0~%2之间，无法生成数据！").arg(p.index).arg(p.limit);
    case ShowProblem::StepCountOutOfRange:
        return QStringLiteral("程序%1的步数不在0~%2之间，无法生成数据！").arg(p.index).arg(p.limit);
    case ShowProblem::StepOffsetTooLarge:
        return QStringLiteral("程序%1之前的程序共有%2步，起始步位置超过%3的上限，请减少步数！")
            .arg(p.index)
            .arg(p.count)
            .arg(p.limit);
    case ShowProblem::StepDataTooLarge:
        return QStringLiteral("步数据超过%1字节的上限，请减少步数或灯具！").arg(p.limit);
    case ShowProblem::ImageTooLarge:
        return QStringLiteral("演出数据共%1字节，超过%2字节的上限，请减少步数或灯具！")
            .arg(p.count)
            .arg(p.limit);
    case ShowProblem::ImageTooShort:
        return QStringLiteral("文件太短，不是有效的演出文件！");
    case ShowProblem::NotAShow:
        return QStringLiteral("文件不是有效的演出文件！");
    case ShowProblem::ImageLengthTooLarge:
        return QStringLiteral("演出文件超过%1字节的上限！").arg(p.limit);
    case ShowProblem::ImageCutShort:
        return QStringLiteral("演出文件不完整，已损坏！");
    case ShowProblem::SettingsDamaged:
        return QStringLiteral("演出文件的全局设置已损坏！");
    case ShowProblem::FixtureTableDamaged:
        return QStringLiteral("演出文件的灯具表已损坏！");
    case ShowProblem::FixtureChannelsDamaged:
        return QStringLiteral("演出文件中灯具%1的通道数超过%2，文件已损坏！").arg(p.index).arg(p.limit);
    case ShowProblem::ProgramStepsDamaged:
        return QStringLiteral("演出文件中程序%1的步数超过%2，文件已损坏！").arg(p.index).arg(p.limit);
    case ShowProblem::FileTooLarge:
        return QStringLiteral("文件超过%1字节，不是有效的演出文件！").arg(p.limit);
    case ShowProblem::CannotOpen:
        return QStringLiteral("无法打开文件 %1！").arg(path);
    case ShowProblem::ReadFailed:
        return QStringLiteral("读取文件 %1 失败！").arg(path);
    case ShowProblem::CannotCreate:
        return QStringLiteral("无法创建文件 %1！").arg(path);
    case ShowProblem::WriteFailed:
        return QStringLiteral("写入文件 %1 失败！").arg(path);
    }
    return {};
}

QString downloadCancelledText()
{
    return QStringLiteral("下载已取消");
}

QString downloadSucceededText()
{
    return QStringLiteral("下载成功！");
}

QString downloadStepText(const ShowDownload::Failure &failure)
{
    using Step = ShowDownload::Step;
    switch (failure.step) {
    case Step::ClearingLink:
    case Step::Preparing:
        return QStringLiteral("准备");
    case Step::EraseStart:
        return QStringLiteral("开始擦除");
    case Step::EraseCheck:
        return QStringLiteral("检查擦除");
    case Step::BuildImage:
        return QStringLiteral("生成设备数据");
    case Step::WriteBlocks:
        return QStringLiteral("第 %1 块（共 %2 块）").arg(failure.block).arg(failure.blockCount);
    default:
        return {};
    }
}

QString downloadCauseText(const ShowDownload::Failure &failure)
{
    using Cause = ShowDownload::Cause;
    switch (failure.cause) {
    case Cause::NoAnswer:
        return QStringLiteral("控制器 %1 秒内没有应答").arg(double(failure.limitMs) / 1000.0);
    case Cause::ConnectionClosed:
        return QStringLiteral("连接已断开");
    case Cause::NotConnected:
        return QStringLiteral("没有连接到控制器");
    case Cause::ImageNotBuilt:
        return showProblemText(failure.imageProblem);
    case Cause::Cancelled:
        return downloadCancelledText();
    case Cause::LinkReset:
        return QStringLiteral("下载中开始了新的连接");
    case Cause::None:
        break;
    }
    return {};
}

QString downloadFailureMessage(const ShowDownload::Failure &failure)
{
    if (failure.cause == ShowDownload::Cause::Cancelled)
        return downloadCancelledText();
    const QString where = downloadStepText(failure);
    const QString why = downloadCauseText(failure);
    if (why.isEmpty())
        return ShowDownload::failureText();
    return ShowDownload::failureText() + QLatin1Char('\n') +
           (where.isEmpty() ? why : where + QStringLiteral("：") + why);
}

QString targetStepText(const DownloadTarget &t)
{
    using Phase = DownloadTarget::Phase;
    switch (t.phase()) {
    case Phase::Idle:
        return QStringLiteral("等待");
    case Phase::Connecting:
        return QStringLiteral("连接");
    case Phase::Downloading:
        switch (t.downloadStep()) {
        case ShowDownload::Step::ClearingLink:
        case ShowDownload::Step::Preparing:
            return QStringLiteral("准备");
        case ShowDownload::Step::EraseStart:
        case ShowDownload::Step::EraseCheck:
            return QStringLiteral("擦除");
        case ShowDownload::Step::WriteBlocks:
            return QStringLiteral("第 %1/%2 块").arg(t.blocksDone() + 1).arg(t.blockCount());
        default:
            return QStringLiteral("结束");
        }
    case Phase::Finishing:
        return QStringLiteral("结束");
    case Phase::Succeeded:
        return QStringLiteral("完成");
    case Phase::Failed:
        return QStringLiteral("失败");
    }
    return {};
}

QString targetFailureText(const DownloadTargetFailure &f)
{
    switch (f.kind) {
    case DownloadTargetFailure::None:
        break;
    case DownloadTargetFailure::BadSerialSettings:
        return QStringLiteral("连接失败");
    case DownloadTargetFailure::SocketError:
        return QStringLiteral("连接失败：") + f.detail;
    case DownloadTargetFailure::NoSerialDevice:
        return QStringLiteral("连接失败：串口 %1 没有设备").arg(f.port);
    case DownloadTargetFailure::CannotOpenDevice:
        return QStringLiteral("连接失败：无法打开 %1").arg(f.detail);
    case DownloadTargetFailure::NoHandshake:
        return QStringLiteral("连接：控制器 %1 秒内没有应答")
            .arg(double(DownloadTarget::HandshakeLimitMs) / 1000.0);
    case DownloadTargetFailure::FinishNotSent:
        return QStringLiteral("结束：结束命令没能发出");
    case DownloadTargetFailure::Cancelled:
        return downloadCancelledText();
    case DownloadTargetFailure::DownloadFailed:
        if (f.download.cause == ShowDownload::Cause::Cancelled)
            return downloadCancelledText();
        return downloadStepText(f.download) + QStringLiteral("：") + downloadCauseText(f.download);
    }
    return {};
}

QString roomListProblemText(const RoomListProblem &p)
{
    QString text;
    switch (p.kind) {
    case RoomListProblem::None:
        return {};
    case RoomListProblem::TooLarge:
        return QStringLiteral("文件超过 %1 KB，不是房间列表！").arg(RoomList::MaxFileBytes / 1024);
    case RoomListProblem::NotUtf8:
        return QStringLiteral("文件不是 UTF-8 文本！");
    case RoomListProblem::Unreadable:
        return QStringLiteral("无法读取文件 %1！").arg(p.detail);
    case RoomListProblem::OpenQuote:
        text = QStringLiteral("引号没有结束");
        break;
    case RoomListProblem::TooManyRooms:
        text = QStringLiteral("房间超过 %1 个").arg(RoomList::MaxRooms);
        break;
    case RoomListProblem::NoLink:
        text = QStringLiteral("房间“%1”没有连接").arg(p.detail);
        break;
    case RoomListProblem::BadLink:
        text = QStringLiteral("连接“%1”不是 地址[:端口] 也不是串口号").arg(p.detail);
        break;
    case RoomListProblem::EmptyName:
        text = QStringLiteral("房间没有名称");
        break;
    case RoomListProblem::NameTooLong:
        text = QStringLiteral("名称“%1”超过 %2 个字").arg(p.detail).arg(RoomList::MaxNameLength);
        break;
    case RoomListProblem::DuplicateName:
        text = QStringLiteral("房间“%1”重复").arg(p.detail);
        break;
    case RoomListProblem::DuplicateLink:
        text = QStringLiteral("连接 %1 重复").arg(p.detail);
        break;
    }
    return p.line > 0 ? QStringLiteral("第 %1 行：").arg(p.line) + text + QStringLiteral("！")
                      : text + QStringLiteral("！");
}

} // namespace tz58
