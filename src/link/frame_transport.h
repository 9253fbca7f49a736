// What the frame protocol needs from a link to hand it frames: the serial port and the Wi-Fi
// client implement it, and tests put fakes in their place.
#pragma once

#include <QByteArray>

namespace tz58
{

class FrameTransport
{
public:
    virtual ~FrameTransport() = default;
    // False while the link still holds unwritten bytes of earlier frames; the send queue then
    // keeps its next command, so a slow line never gets more than one frame ahead.
    virtual bool readyForFrame() const = 0;
    // Sends one whole frame, or drops it when the link is not open.
    virtual void sendFrame(const QByteArray &frame) = 0;
    // False when frames cannot reach the controller now (port closed, socket not connected).
    virtual bool isLinkOpen() const { return true; }
};

} // namespace tz58
