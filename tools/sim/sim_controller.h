// SimController: what the simulated controller does with each command it receives, without any
// socket or port. It answers the handshake and the download commands, joins the written blocks
// into an image and checks it when the download ends, keeps the latest DMX levels, and applies
// the reply faults (silence after some blocks, one reply code for everything, a dropped line, a
// false header after the handshake reply).
#pragma once

#include "common/clock.h"
#include "show/device_image.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace tz58::sim
{

struct ControllerFaults {
    // Blocks answered per download (counted from its "90"); later blocks get no reply.
    int noReplyAfter = -1;
    // The code of every reply instead of the command's own.
    std::optional<quint8> replyCode;
    // The line is closed once this many blocks of a download have been answered.
    int dropAfter = -1;
    // Each handshake reply is followed by a false frame header whose length field announces
    // 0x7000 bytes that never come.
    bool falseHeader = false;
    // After the reply to this block of each download (counted from its "90"), one more block
    // reply follows that answers nothing.
    int strayReplyAfter = -1;
};

// The false header of ControllerFaults::falseHeader: AA 55 AA 55 A5 70 00.
QByteArray falseFrameHeader();

// What one received command leads to.
struct ControllerResponse {
    QByteArray reply; // a whole frame, or empty
    // A reply to nothing, written a moment after `reply` (empty when none).
    QByteArray strayReply;
    QStringList events; // one line each for the log
    bool drop = false;  // close the line once the reply (if any) is out
    // A download has ended: the joined blocks, to be written out when asked for.
    std::optional<QByteArray> completedImage;
};

class SimController
{
public:
    // The DMX universe the live frame carries.
    static constexpr int DmxChannels = 512;

    explicit SimController(ControllerFaults faults = {});

    // Handles the payload of one received frame (code first).
    ControllerResponse handlePayload(const QByteArray &payload);

    // The bytes written since the last "90", capped at the largest image.
    const QByteArray &receivedImage() const { return image_; }
    // The result of the last finished download: empty when its image was read back without
    // fault, otherwise the reason.
    const QString &lastCheck() const { return lastCheck_; }
    int downloadsCompleted() const { return downloadsCompleted_; }
    // The latest DMX levels, channel 1 first (zero until a live frame came).
    const QByteArray &dmxLevels() const { return dmx_; }
    // Live frames since the last call.
    int takeDmxFrameCount();
    // With a clock, every live frame also gives an event line: "dmx frame", the clock's
    // milliseconds, then the channels above 0 as channel=level ("-" when all are 0).
    void logDmxFrames(const Clock *clock) { dmxClock_ = clock; }
    static QString dmxFrameLine(qint64 ms, const QByteArray &levels);

private:
    QByteArray replyFrame(quint8 code) const;
    void writeBlock(const QByteArray &data, ControllerResponse &response);
    void finishDownload(ControllerResponse &response);

    ControllerFaults faults_;
    QByteArray image_;
    bool overflow_ = false;
    int blocks_ = 0;
    bool silent_ = false;
    QString lastCheck_;
    int downloadsCompleted_ = 0;
    QByteArray dmx_;
    int dmxFrames_ = 0;
    const Clock *dmxClock_ = nullptr;
};

// A one-line summary of an image that passed the check: patched fixtures and programs with
// steps, read back through the tool's own image reader.
QString describeImage(const QByteArray &image, QString *checkResult);

} // namespace tz58::sim
