// The Chinese table of the tool's words.
#include "app/tool_texts.h"

#include "common/product.h"

#include <QDir>
#include <QStringList>

namespace tz58
{

// Each problem kind maps to one fixed sentence, and the problem's index, limit, count or path fill
// its placeholders. Chained arg() calls replace the lowest-numbered marker first. For example,
// ChannelCountOutOfRange with index 3 and limit 24 reads "灯具3的通道数不在0~24之间，无法生成数据！".
QString showProblemText(const ShowProblem &p)
{
    // The path is converted once, before the switch, but only the four file-access kinds use it.
    // On Windows "C:/shows/a" is shown as "C:\shows\a", so the message matches what the user sees
    // in the system's dialogs.
    const QString path = QDir::toNativeSeparators(p.path);
    switch (p.kind) {
    case ShowProblem::None:
        break;
    case ShowProblem::ChannelCountOutOfRange:
        return QStringLiteral("灯具%1的通道数不在0~%2之间，无法生成数据！").arg(p.index).arg(p.limit);
    case ShowProblem::StepCountOutOfRange:
        return QStringLiteral("程序%1的步数不在0~%2之间，无法生成数据！").arg(p.index).arg(p.limit);
    case ShowProblem::StepOffsetTooLarge:
        // Three chained fills: %1 takes the program index, %2 the number of steps in the programs
        // before it, and %3 the limit on the starting step position.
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
    // None, and any value the switch does not name, lands here, and the empty string stands for
    // "no problem".
    return {};
}

namespace
{
// The first switch covers lines that are whole messages by themselves. Only the two "connecting"
// lines end in "\r\n"; BadSerialSettings and Connected close the log without one. The second
// switch covers failures, which are built as a cause sentence plus "\r\n". For example, connecting
// on port 7 and then succeeding gives "正在连接串口 7\r\n连接成功！".
QString logLineText(const LinkLogLine &line)
{
    switch (line.kind) {
    case LinkLogLine::BadSerialSettings:
        return QStringLiteral("串口号或波特率不正确！");
    case LinkLogLine::SerialConnecting:
        // line.text carries the port as already written by the link code; nothing here formats a
        // number.
        return QStringLiteral("正在连接串口 ") + line.text + QStringLiteral("\r\n");
    case LinkLogLine::WifiConnecting:
        return QStringLiteral("正在连接设备 \r\n");
    case LinkLogLine::Connected:
        return QStringLiteral("连接成功！");
    default:
        break;
    }
    // A kind named in neither switch leaves cause empty, so the line becomes a bare "\r\n" rather
    // than being dropped.
    QString cause;
    switch (line.kind) {
    case LinkLogLine::NoSerialDevice:
        cause = QStringLiteral("串口%1没有对应的设备。").arg(line.number);
        break;
    case LinkLogLine::DeviceMissing:
        cause = QStringLiteral("设备 %1 不存在，请检查连线。").arg(line.text);
        break;
    case LinkLogLine::PermissionDenied:
        cause = QStringLiteral("没有权限打开 %1：请把当前用户加入 dialout 组"
                               "（sudo usermod -aG dialout $USER），重新登录后再试。")
                    .arg(line.text);
        break;
    case LinkLogLine::OpenFailed:
        // The two-argument arg() fills %1 and %2 in one pass, so a "%2" inside the device name is
        // not replaced by the detail text.
        cause = QStringLiteral("无法打开 %1：%2").arg(line.text, line.detail);
        break;
    case LinkLogLine::PortClosed:
        cause = QStringLiteral("串口已关闭：设备被拔出或不可用。");
        break;
    case LinkLogLine::NoAnswerAtFallbackBaud:
        cause = QStringLiteral("设备在 %1 波特率下没有应答。").arg(line.detail);
        break;
    case LinkLogLine::NoAnswerAtEitherBaud:
        // This kind uses both fields as baud rates: text holds the first rate tried and detail the
        // second.
        cause = QStringLiteral("设备在 %1 和 %2 波特率下都没有应答。").arg(line.text, line.detail);
        break;
    case LinkLogLine::BadAddress:
        cause = QStringLiteral("地址或端口不正确：%1").arg(line.text);
        break;
    case LinkLogLine::Refused:
        cause = QStringLiteral("连接被拒绝：%1 上没有设备在等待连接。").arg(line.text);
        break;
    case LinkLogLine::HostNotFound:
        cause = QStringLiteral("找不到主机 %1。").arg(line.text);
        break;
    case LinkLogLine::Unreachable:
        cause = QStringLiteral("主机 %1 不可达，请检查网络。").arg(line.text);
        break;
    case LinkLogLine::TimedOut:
        cause = QStringLiteral("连接超时：%1 没有响应。").arg(line.text);
        break;
    case LinkLogLine::ClosedByPeer:
        cause = QStringLiteral("连接被设备关闭。");
        break;
    case LinkLogLine::SocketError:
        cause = QStringLiteral("连接失败：%1").arg(line.detail);
        break;
    case LinkLogLine::SilentController:
        cause = QStringLiteral("已连接到 %1，但设备没有应答。").arg(line.text);
        break;
    default:
        break;
    }
    // Every failure line ends in CRLF, so the lines that connectLogText joins stack one per row in
    // the log box.
    return cause + QStringLiteral("\r\n");
}
} // namespace

// Lines are joined in the order given, with no separator added, because each line carries its own
// CRLF. An empty list gives an empty string.
QString connectLogText(const QList<LinkLogLine> &lines)
{
    QString text;
    for (const LinkLogLine &line : lines)
        text += logLineText(line);
    return text;
}

// The status prefix comes first and the model text after it. NotConnected, and any other value,
// uses NotConnectedText() in place of a bracketed prefix.
QString linkCaptionText(LinkCaption caption)
{
    switch (caption) {
    case LinkCaption::SerialConnected:
        return QStringLiteral("[已连接-串口]") + ModelText();
    case LinkCaption::WifiConnected:
        return QStringLiteral("[已连接-Wifi]") + ModelText();
    case LinkCaption::NotConnected:
        break;
    }
    return NotConnectedText() + ModelText();
}

// The text is the kind's word, followed by the percent whenever the percent is zero or more; a
// negative percent means no number is shown. Writing at 6 gives "下载 6%", Failed at 0 gives
// "下载失败！0%", and Preparing at -1 gives "正在准备...".
QString downloadStatusText(const ShowDownload::Status &status)
{
    using Status = ShowDownload::Status;
    QString text;
    switch (status.kind) {
    case Status::Preparing:
        text = QStringLiteral("正在准备...");
        break;
    case Status::Erasing:
        text = QStringLiteral("正在擦除...");
        break;
    case Status::Writing:
        text = QStringLiteral("下载 ");
        break;
    case Status::Succeeded:
        text = downloadSucceededText();
        break;
    case Status::Failed:
        text = downloadFailedText();
        break;
    }
    if (status.percent >= 0)
        text += QString::number(status.percent) + QLatin1Char('%');
    return text;
}

QString downloadFailedText()
{
    return QStringLiteral("下载失败！");
}

QString downloadCancelledText()
{
    return QStringLiteral("下载已取消");
}

QString downloadSucceededText()
{
    return QStringLiteral("下载成功！");
}

// ClearingLink and Preparing share one word. WriteBlocks prints block and blockCount exactly as
// stored, e.g. "第 3 块（共 18 块）". Any step not listed returns empty, which downloadFailureMessage
// reads as "no location".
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
        // limitMs is converted to seconds as a double, using arg's default 'g' format: 4000 prints
        // "4" and 2500 prints "2.5".
        return QStringLiteral("控制器 %1 秒内没有应答").arg(double(failure.limitMs) / 1000.0);
    case Cause::ConnectionClosed:
        return QStringLiteral("连接已断开");
    case Cause::NotConnected:
        return QStringLiteral("没有连接到控制器");
    case Cause::ImageNotBuilt:
        // A failure to build the image carries the show's own problem, so it reads as the same
        // sentence showProblemText gives elsewhere.
        return showProblemText(failure.imageProblem);
    case Cause::Cancelled:
        return downloadCancelledText();
    case Cause::LinkReset:
        return QStringLiteral("下载中开始了新的连接");
    case Cause::None:
        break;
    }
    // None, and unnamed values, return empty; callers take an empty cause to mean the reason is
    // unknown.
    return {};
}

// A cancel is reported alone, without "下载失败！". Otherwise the result has three shapes: with no
// cause it is just "下载失败！"; with a cause but no step it is "下载失败！\n" followed by the cause; with
// both it is "下载失败！\n" followed by "step：cause". For example, block 3 of 18 with a 4000 ms limit
// gives "下载失败！\n第 3 块（共 18 块）：控制器 4 秒内没有应答".
QString downloadFailureMessage(const ShowDownload::Failure &failure)
{
    if (failure.cause == ShowDownload::Cause::Cancelled)
        return downloadCancelledText();
    const QString where = downloadStepText(failure);
    const QString why = downloadCauseText(failure);
    if (why.isEmpty())
        return downloadFailedText();
    return downloadFailedText() + QLatin1Char('\n') +
           (where.isEmpty() ? why : where + QStringLiteral("：") + why);
}

// The target's phase picks the word; only while Downloading does the download step refine it.
// Steps not listed here fall to "结束", the same word as Finishing.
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
            // blocksDone() counts blocks already written, so +1 names the block in progress,
            // 1-based: with 2 of 18 done it reads "第 3/18 块".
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

// The port number appears only for NoDevice; the other kinds name report.device. Any problem not
// listed gets the generic "无法打开" sentence.
QString serialOpenProblemText(const LinkProblemReport &report, int port)
{
    switch (report.problem) {
    case LinkProblem::NoDevice:
        return QStringLiteral("串口 %1 没有设备").arg(port);
    case LinkProblem::DeviceMissing:
        return QStringLiteral("设备 %1 不存在").arg(report.device);
    case LinkProblem::PermissionDenied:
        return QStringLiteral("没有权限打开 %1，请把当前用户加入 dialout 组").arg(report.device);
    default:
        break;
    }
    return QStringLiteral("无法打开 %1").arg(report.device);
}

// The head word ("连接", "结束") matches the phase word targetStepText shows, so a row's step and
// failure read alike. For DownloadFailed, the step and cause are always joined with the full-width
// colon and no "下载失败！" head.
QString targetFailureText(const DownloadTargetFailure &f)
{
    switch (f.kind) {
    case DownloadTargetFailure::None:
        break;
    case DownloadTargetFailure::BadSerialSettings:
        return QStringLiteral("连接失败");
    case DownloadTargetFailure::SocketError:
        return QStringLiteral("连接失败：") + f.detail;
    case DownloadTargetFailure::SerialOpenFailed:
        return QStringLiteral("连接失败：") + serialOpenProblemText(f.serial, f.port);
    case DownloadTargetFailure::NoHandshake:
        // The limit shown is the class-wide handshake constant, not a value carried by the
        // failure.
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
        // Integer division, so the limit is shown in whole KB, rounded down.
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

// The first MaxListedProblems problems get one line each, then one line counts the rest. If the
// cap were 10, thirteen problems would give ten lines and "还有 3 行有问题！". An empty list gives an
// empty string.
QString roomListProblemsText(const QList<RoomListProblem> &problems)
{
    QStringList lines;
    // Both bounds are checked, so a list shorter than the cap is listed in full without reading
    // past its end.
    for (qsizetype i = 0; i < problems.size() && i < RoomList::MaxListedProblems; ++i)
        lines << roomListProblemText(problems.at(i));
    if (problems.size() > RoomList::MaxListedProblems)
        lines << QStringLiteral("还有 %1 行有问题！").arg(problems.size() - RoomList::MaxListedProblems);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tz58
