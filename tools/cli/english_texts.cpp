// The English table of the command line's words.
#include "english_texts.h"

namespace tz58::english
{

// Maps each ShowProblem kind to one English sentence, filling the placeholders from the problem's
// index, count and limit as that kind needs them. None breaks out of the switch and so ends with
// the empty string from the final return. describeImage relies on that empty string to mean "no
// fault".
QString showProblemText(const ShowProblem &p)
{
    switch (p.kind) {
    case ShowProblem::None:
        break;
    case ShowProblem::ChannelCountOutOfRange:
        // The first arg replaces %1 with the index and the second replaces %2 with the limit. For
        // example, index 7 and limit 32 give "fixture 7 has a channel count outside 0..32, so no
        // image can be built".
        return QStringLiteral("fixture %1 has a channel count outside 0..%2, so no image can be built")
            .arg(p.index)
            .arg(p.limit);
    case ShowProblem::StepCountOutOfRange:
        return QStringLiteral("program %1 has a step count outside 0..%2, so no image can be built")
            .arg(p.index)
            .arg(p.limit);
    case ShowProblem::StepOffsetTooLarge:
        // The text uses %2 before %1, but QString::arg always fills the lowest-numbered marker
        // still left. So the order of the arg calls (index, count, limit) decides the result, not
        // the order of the markers. For example, index 4, count 900 and limit 800 give "the 900
        // steps of the programs before program 4 put its first step past the limit of 800; use
        // fewer steps".
        return QStringLiteral("the %2 steps of the programs before program %1 put its first step past "
                              "the limit of %3; use fewer steps")
            .arg(p.index)
            .arg(p.count)
            .arg(p.limit);
    case ShowProblem::StepDataTooLarge:
        return QStringLiteral("the step data exceeds the limit of %1 bytes; use fewer steps or fixtures")
            .arg(p.limit);
    case ShowProblem::ImageTooLarge:
        // The count is the size the image would need, set against the limit. For example, 70000
        // and 65536 read "the show needs 70000 bytes, more than the limit of 65536; use fewer
        // steps or fixtures".
        return QStringLiteral(
                   "the show needs %1 bytes, more than the limit of %2; use fewer steps or fixtures")
            .arg(p.count)
            .arg(p.limit);
    case ShowProblem::ImageTooShort:
        return QStringLiteral("too short to be a show file");
    case ShowProblem::NotAShow:
        return QStringLiteral("not a show file");
    case ShowProblem::ImageLengthTooLarge:
        return QStringLiteral("the show is longer than the limit of %1 bytes").arg(p.limit);
    case ShowProblem::ImageCutShort:
        return QStringLiteral("the show is cut short");
    case ShowProblem::SettingsDamaged:
        return QStringLiteral("the global settings of the show are damaged");
    case ShowProblem::FixtureTableDamaged:
        return QStringLiteral("the fixture table of the show is damaged");
    case ShowProblem::FixtureChannelsDamaged:
        return QStringLiteral("fixture %1 has more than %2 channels; the show is damaged")
            .arg(p.index)
            .arg(p.limit);
    case ShowProblem::ProgramStepsDamaged:
        return QStringLiteral("program %1 has more than %2 steps; the show is damaged")
            .arg(p.index)
            .arg(p.limit);
    case ShowProblem::FileTooLarge:
        return QStringLiteral("larger than %1 bytes, not a show file").arg(p.limit);
    case ShowProblem::CannotOpen:
        return QStringLiteral("cannot open the file");
    case ShowProblem::ReadFailed:
        return QStringLiteral("cannot read the file");
    case ShowProblem::CannotCreate:
        return QStringLiteral("cannot create the file");
    case ShowProblem::WriteFailed:
        return QStringLiteral("write failed");
    }
    // Reached for None and for any value outside the listed enumerators; both give an empty
    // string.
    return {};
}

// One short lower-case name per step. It is used alone, and also as the step part of
// downloadFailureText, targetStepText and stopPointText.
QString downloadStepName(ShowDownload::Step step)
{
    using Step = ShowDownload::Step;
    switch (step) {
    case Step::Idle:
        return QStringLiteral("idle");
    case Step::ClearingLink:
        return QStringLiteral("clearing the link");
    case Step::Preparing:
        return QStringLiteral("preparing");
    case Step::EraseStart:
        return QStringLiteral("erase start");
    case Step::EraseCheck:
        return QStringLiteral("erase check");
    case Step::BuildImage:
        return QStringLiteral("image build");
    case Step::WriteBlocks:
        return QStringLiteral("writing blocks");
    case Step::Succeeded:
        return QStringLiteral("done");
    case Step::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

// Builds "<where>: <why>". The where part is the step name, or the block position during writing.
// The why part comes from the cause.
QString downloadFailureText(const ShowDownload::Failure &failure)
{
    using Cause = ShowDownload::Cause;
    QString step = downloadStepName(failure.step);
    // A failure while writing names the block instead of the step. For example, block 3 with
    // blockCount 18 gives "block 3 of 18".
    if (failure.step == ShowDownload::Step::WriteBlocks)
        step = QStringLiteral("block %1 of %2").arg(failure.block).arg(failure.blockCount);
    QString cause;
    switch (failure.cause) {
    case Cause::NoAnswer:
        // The milliseconds go through a double and arg's default 'g' format, so 2000 reads "2" and
        // 1500 reads "1.5".
        cause = QStringLiteral("no answer within %1 s").arg(double(failure.limitMs) / 1000.0);
        break;
    case Cause::ConnectionClosed:
        cause = QStringLiteral("the connection closed");
        break;
    case Cause::NotConnected:
        cause = QStringLiteral("not connected to the controller");
        break;
    case Cause::ImageNotBuilt:
        // The image problem's own sentence goes inside the parentheses. For example: "image build:
        // the show does not fit into the controller's image (the show needs 70000 bytes, more than
        // the limit of 65536; use fewer steps or fixtures)".
        cause = QStringLiteral("the show does not fit into the controller's image (%1)")
                    .arg(showProblemText(failure.imageProblem));
        break;
    case Cause::Cancelled:
        cause = QStringLiteral("cancelled");
        break;
    case Cause::LinkReset:
        cause = QStringLiteral("a new connect started");
        break;
    case Cause::None:
        cause = QStringLiteral("failed");
        break;
    }
    // For example, block 3 of 18 with NoAnswer and limitMs 2000 gives "block 3 of 18: no answer
    // within 2 s".
    return step + QStringLiteral(": ") + cause;
}

// A progress label for one target, taken from its phase. Only in the Downloading phase does it
// look further, at the download's own step.
QString targetStepText(const DownloadTarget &t)
{
    using Phase = DownloadTarget::Phase;
    switch (t.phase()) {
    case Phase::Idle:
        return QStringLiteral("waiting");
    case Phase::Connecting:
        return QStringLiteral("handshake");
    case Phase::Downloading:
        // While writing, the label shows the total number of blocks, not the current block. For
        // example, 18 blocks give "writing 18 blocks".
        if (t.downloadStep() == ShowDownload::Step::WriteBlocks)
            return QStringLiteral("writing %1 blocks").arg(t.blockCount());
        // The download has succeeded while the target is still in Downloading. This case is
        // labelled "finish", like the Finishing phase, instead of the step's own name "done".
        if (t.downloadStep() == ShowDownload::Step::Succeeded)
            return QStringLiteral("finish");
        return downloadStepName(t.downloadStep());
    case Phase::Finishing:
        return QStringLiteral("finish");
    case Phase::Succeeded:
        return QStringLiteral("done");
    case Phase::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

// Three problems get their own sentence. Every other problem falls through to the generic "cannot
// open" text below.
QString serialOpenProblemText(const LinkProblemReport &report, int port)
{
    switch (report.problem) {
    case LinkProblem::NoDevice:
        // NoDevice names the number the user gave, not report.device.
        return QStringLiteral("serial port %1 stands for no device").arg(port);
    case LinkProblem::DeviceMissing:
        return QStringLiteral("no such device %1").arg(report.device);
    case LinkProblem::PermissionDenied:
        return QStringLiteral("no permission to open %1: add your user to the dialout group "
                              "(sudo usermod -aG dialout $USER) and log in again")
            .arg(report.device);
    default:
        break;
    }
    // Without system error text, only the device is named.
    if (report.errorText.isEmpty())
        return QStringLiteral("cannot open %1").arg(report.device);
    // The two-argument arg fills %1 and %2 in one pass, so a '%' inside the device or the error
    // text is not taken as a marker. For example, "/dev/ttyUSB0" with "Device busy" gives "cannot
    // open /dev/ttyUSB0: Device busy".
    return QStringLiteral("cannot open %1: %2").arg(report.device, report.errorText);
}

// Finished breaks out and returns empty, so a target that finished gets no stop text.
QString stopPointText(const DownloadStopPoint &point)
{
    switch (point.kind) {
    case DownloadStopPoint::Finished:
        break;
    case DownloadStopPoint::NotStarted:
        return QStringLiteral("not started");
    case DownloadStopPoint::AtStep:
        // For example, the step EraseCheck gives "stopped at erase check".
        return QStringLiteral("stopped at ") + downloadStepName(point.step);
    case DownloadStopPoint::AtBlock:
        return QStringLiteral("stopped at block %1 of %2").arg(point.block).arg(point.blockCount);
    case DownloadStopPoint::AtFinish:
        return QStringLiteral("stopped at finish");
    }
    return {};
}

// Each failure kind gets a "<phase>: <why>" line. DownloadFailed is handed to downloadFailureText,
// whose prefix is the download step or block instead. None returns empty.
QString targetFailureText(const DownloadTargetFailure &f)
{
    switch (f.kind) {
    case DownloadTargetFailure::None:
        break;
    case DownloadTargetFailure::BadSerialSettings:
        return QStringLiteral("connect: the port or the baud rate is not a positive number");
    case DownloadTargetFailure::SocketError:
        return QStringLiteral("connect: ") + f.detail;
    case DownloadTargetFailure::SerialOpenFailed:
        return QStringLiteral("connect: ") + serialOpenProblemText(f.serial, f.port);
    case DownloadTargetFailure::NoHandshake:
        // Uses the fixed DownloadTarget::HandshakeLimitMs, turned into seconds as in
        // downloadFailureText.
        return QStringLiteral("handshake: no answer within %1 s")
            .arg(double(DownloadTarget::HandshakeLimitMs) / 1000.0);
    case DownloadTargetFailure::FinishNotSent:
        return QStringLiteral("finish: the finish command could not be sent");
    case DownloadTargetFailure::Cancelled:
        return QStringLiteral("cancelled: cancelled");
    case DownloadTargetFailure::DownloadFailed:
        return downloadFailureText(f.download);
    }
    return {};
}

// Problems with the file as a whole (size, encoding, reading) return at once. Problems at one spot
// in the file set text and break, so that the line number can be put in front.
QString roomListProblemText(const RoomListProblem &p)
{
    QString text;
    switch (p.kind) {
    case RoomListProblem::None:
        return {};
    case RoomListProblem::TooLarge:
        // The byte limit is shown in KiB by integer division; a limit of 65536 bytes reads "64
        // KiB".
        return QStringLiteral("the file is larger than %1 KiB").arg(RoomList::MaxFileBytes / 1024);
    case RoomListProblem::NotUtf8:
        return QStringLiteral("the file is not UTF-8 text");
    case RoomListProblem::Unreadable:
        return QStringLiteral("cannot read %1").arg(p.detail);
    case RoomListProblem::OpenQuote:
        text = QStringLiteral("a quoted field is not closed");
        break;
    case RoomListProblem::TooManyRooms:
        text = QStringLiteral("more than %1 rooms").arg(RoomList::MaxRooms);
        break;
    case RoomListProblem::NoLink:
        text = QStringLiteral("room \"%1\" has no link").arg(p.detail);
        break;
    case RoomListProblem::BadLink:
        text = QStringLiteral("the link \"%1\" is neither HOST[:PORT] nor a serial port 1..30 or device path")
                   .arg(p.detail);
        break;
    case RoomListProblem::EmptyName:
        text = QStringLiteral("a room has no name");
        break;
    case RoomListProblem::NameTooLong:
        text = QStringLiteral("the name \"%1\" is longer than %2 characters")
                   .arg(p.detail)
                   .arg(RoomList::MaxNameLength);
        break;
    case RoomListProblem::DuplicateName:
        text = QStringLiteral("the room \"%1\" is given twice").arg(p.detail);
        break;
    case RoomListProblem::DuplicateLink:
        text = QStringLiteral("the link %1 is given twice").arg(p.detail);
        break;
    }
    return p.line > 0 ? QStringLiteral("line %1: ").arg(p.line) + text : text;
}

} // namespace tz58::english
