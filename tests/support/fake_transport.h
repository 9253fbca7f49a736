// A transport for tests: records every frame handed to it and can claim to be busy.
#pragma once

#include "link/frame_transport.h"

#include <QByteArrayList>

namespace tz58::test
{

class FakeTransport : public tz58::FrameTransport
{
public:
    bool readyForFrame() const override { return ready; }
    void sendFrame(const QByteArray &frame) override { frames.append(frame); }
    bool isLinkOpen() const override { return open; }

    bool ready = true;
    bool open = true;
    QByteArrayList frames;
};

} // namespace tz58::test
