// PreviewFrame: the DMX levels that the live frame and the run display send to the controller
// as command 51, with the masking of the room channels (exhaust fans and air conditioner) and
// the encoding into hex text for the send queue.
#pragma once

#include "show/show_data.h"

#include <QString>
#include <array>
#include <functional>

namespace tz58
{

// Hands a command as hex text to the send queue (FrameProtocol::Fun_QueueCommand).
using CommandSink = std::function<void(const QString &commandHex)>;

class PreviewFrame
{
public:
    // Channels 1..512 are sent. Cells 513..560 only absorb the channels of fixtures that reach
    // past 512 (a start address of at most 512 plus at most 20 channels) and are never sent.
    static constexpr int SentChannels = 512;
    static constexpr int StorageBound = 560;

    // Every level to 0.
    void clear() { levels_.fill(0); }
    // The level of a channel; a channel outside 1..560 is dropped, so a start address that
    // damaged data put beyond the storage cannot write past it.
    void set(int channel, Long level)
    {
        if (channel >= 1 && channel <= StorageBound)
            levels_[std::size_t(channel)] = level;
    }
    // 0 for a channel outside the storage.
    Long level(int channel) const
    {
        return channel >= 1 && channel <= StorageBound ? levels_[std::size_t(channel)] : 0;
    }

    // Forces the channels of the exhaust fans and of the air conditioner that start at
    // `channel` (1..512) to 0: a fan at that address masks one channel, the air conditioner
    // three, or five when it uses five channels. An address of 0 never matches.
    void Fun_MaskRoomChannels(const ShowData &show, int channel);

    // Masks channels 1..512 in ascending order (a masked block clears later channels before
    // they are read) and returns the command "51 " followed by 512 levels of two upper-case
    // hex digits, channel 1 first. A level is sent as its low byte, as the device image
    // carries it, so a level outside 0..255 never shifts the channels after it.
    QString maskedCommand(const ShowData &show);

private:
    std::array<Long, StorageBound + 1> levels_{};
};

// Masks and encodes the frame and hands the command to the queue.
void Fun_SendPreviewFrame(PreviewFrame &frame, const ShowData &show, const CommandSink &queueCommand);

} // namespace tz58
