// The simulated controller's handling of commands.
#include "sim_controller.h"

#include "cli/english_texts.h"
#include "link/frame_codec.h"
#include "show/show_data.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tz58::sim
{

QByteArray falseFrameHeader()
{
    return QByteArray::fromHex("AA55AA55A57000");
}

// dmx_ starts as DmxChannels zero bytes, so dmxLevels has full length before any live frame.
SimController::SimController(ControllerFaults faults) : faults_(faults), dmx_(DmxChannels, '\0') {}

QByteArray SimController::replyFrame(quint8 code) const
{
    // With the replyCode fault set, every reply carries that code instead of the command's own.
    return Fun_BuildFrame(QByteArray(1, static_cast<char>(faults_.replyCode.value_or(code))));
}

ControllerResponse SimController::handlePayload(const QByteArray &payload)
{
    ControllerResponse response;
    if (payload.isEmpty())
        return response;
    const auto code = static_cast<quint8>(payload.at(0));
    const QByteArray data = payload.mid(1);

    // The handshake is matched on the whole payload, before the code switch, so its code never
    // reaches the cases below.
    if (payload == handshakePayload()) {
        response.events << QStringLiteral("handshake");
        response.reply = replyFrame(HandshakeCode);
        if (faults_.falseHeader) {
            response.reply += falseFrameHeader();
            response.events << QStringLiteral("false header after the handshake reply");
        }
        return response;
    }
    switch (code) {
    case EraseStartCode:
        // Erase start begins a new download. It resets the image, the overflow flag, the block
        // count and the silence, so noReplyAfter, dropAfter and strayReplyAfter count from here.
        image_.clear();
        overflow_ = false;
        blocks_ = 0;
        silent_ = false;
        response.events << QStringLiteral("erase start");
        response.reply = replyFrame(code);
        break;
    case EraseCheckCode:
        response.events << QStringLiteral("erase check");
        response.reply = replyFrame(code);
        break;
    case WriteBlockCode:
        writeBlock(data, response);
        break;
    case DownloadEndCode:
        finishDownload(response);
        break;
    case LiveFrameCode:
        // A shorter frame is padded with zeros and a longer one is cut. For example, 10 data bytes
        // set channels 1..10 and zero the rest.
        dmx_ = data.left(DmxChannels);
        dmx_.resize(DmxChannels, '\0');
        ++dmxFrames_;
        if (dmxClock_)
            response.events << dmxFrameLine(dmxClock_->nowMs(), dmx_);
        break;
    case RestartCode:
        response.events << QStringLiteral("restart F4");
        break;
    default:
        // An unknown code gets no reply. It is logged as two upper-case hex digits plus the
        // payload length including the code byte. For example, code 0x05 with 3 data bytes gives
        // "command 05 len 4".
        response.events << QStringLiteral("command %1 len %2")
                               .arg(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                               .arg(payload.size());
        break;
    }
    return response;
}

void SimController::writeBlock(const QByteArray &data, ControllerResponse &response)
{
    ++blocks_;
    response.events << QStringLiteral("block %1 len %2").arg(blocks_).arg(data.size());
    // A block that does not fit sets overflow_, and only the part that fits is kept. So image_
    // never grows past MaxImageLength, and finishDownload reports the overflow instead of checking
    // the image.
    const qsizetype room = DeviceImage::MaxImageLength - image_.size();
    if (data.size() > room)
        overflow_ = true;
    image_.append(data.left(std::max<qsizetype>(room, 0)));

    // The drop check comes before the silence check. With dropAfter 5, block 5 is answered and
    // then dropped (below); any later block is dropped without a reply.
    if (faults_.dropAfter >= 0 && blocks_ > faults_.dropAfter) {
        response.events << QStringLiteral("dropping the line at block %1").arg(blocks_);
        response.drop = true;
        return;
    }
    if (faults_.noReplyAfter >= 0 && blocks_ > faults_.noReplyAfter) {
        // Silence is logged only at its first block; silent_ stays set until the next erase start.
        if (!silent_)
            response.events << QStringLiteral("not answering from block %1").arg(blocks_);
        silent_ = true;
        return;
    }
    response.reply = replyFrame(WriteBlockCode);
    if (blocks_ == faults_.strayReplyAfter) {
        response.strayReply = Fun_BuildFrame(QByteArray::fromHex("9200"));
        response.events << QStringLiteral("stray block reply after block %1").arg(blocks_);
    }
    if (faults_.dropAfter >= 0 && blocks_ == faults_.dropAfter) {
        response.events << QStringLiteral("dropping the line after block %1").arg(blocks_);
        response.drop = true;
    }
}

void SimController::finishDownload(ControllerResponse &response)
{
    ++downloadsCompleted_;
    QString summary;
    // An overflowed image is not parsed. lastCheck_ names the cap, and the summary stays empty.
    if (overflow_) {
        lastCheck_ = QStringLiteral("image longer than %1 bytes").arg(DeviceImage::MaxImageLength);
    } else {
        summary = describeImage(image_, &lastCheck_);
    }
    QString line = QStringLiteral("download complete len %1 check ").arg(image_.size());
    // For example: "download complete len 1200 check ok fixtures 3 programs 2 steps 10".
    line += lastCheck_.isEmpty() ? QStringLiteral("ok") : QStringLiteral("failed: ") + lastCheck_;
    if (!summary.isEmpty())
        line += QLatin1Char(' ') + summary;
    response.events << line;
    response.completedImage = image_;
}

int SimController::takeDmxFrameCount()
{
    // Returns the count and resets it to zero in one step, so each live frame is counted by
    // exactly one call.
    return std::exchange(dmxFrames_, 0);
}

QString SimController::dmxFrameLine(qint64 ms, const QByteArray &levels)
{
    QString line = QStringLiteral("dmx frame %1").arg(ms);
    bool any = false;
    // Channels are numbered from 1 and only nonzero levels are listed. For example, levels
    // 0,255,0,10 at 1500 ms give "dmx frame 1500 2=255 4=10".
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (const auto level = static_cast<quint8>(levels.at(i)); level > 0) {
            line += QStringLiteral(" %1=%2").arg(i + 1).arg(level);
            any = true;
        }
    }
    if (!any)
        line += QStringLiteral(" -");
    return line;
}

QString describeImage(const QByteArray &image, QString *checkResult)
{
    // The check text is empty when nothing failed. A failing image is not parsed, and its summary
    // is empty.
    const ShowProblem problem = DeviceImage::checkImage(image);
    *checkResult = english::showProblemText(problem);
    if (problem.failed())
        return {};
    const auto show = std::make_unique<ShowData>();
    DeviceImage reader;
    reader.Fun_ParseImage(image, *show);
    int fixtures = 0;
    // Fixture and program numbers run from 1 up to FixtureCount and ProgramCount. A negative step
    // count adds nothing to the step total.
    for (int f = 1; f <= FixtureCount; ++f)
        fixtures += show->isPatched(f) ? 1 : 0;
    int programs = 0;
    int steps = 0;
    for (int p = 1; p <= ProgramCount; ++p) {
        programs += show->ProgramStepCount[p] > 0 ? 1 : 0;
        steps += std::max<int>(show->ProgramStepCount[p], 0);
    }
    return QStringLiteral("fixtures %1 programs %2 steps %3").arg(fixtures).arg(programs).arg(steps);
}

} // namespace tz58::sim
