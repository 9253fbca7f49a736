// The preview frame: masking of the room channels and encoding of the live-frame command.
#include "preview/preview_frame.h"

#include "common/command_codes.h"

namespace tz58
{

void PreviewFrame::Fun_MaskRoomChannels(const ShowData &show, int channel)
{
    if (channel < 1 || channel > SentChannels)
        return;
    for (int fan = 1; fan <= FanCount; ++fan)
        if (channel == show.FanAddress[fan])
            levels_[std::size_t(channel)] = 0;
    if (channel == show.AirConAddress) {
        // Any count other than 5 masks 3. For example, address 510 with 5 channels clears
        // 510..514, and 513..514 are storage cells only.
        const int width = show.AirConChannelCount == 5 ? 5 : 3;
        for (int k = 0; k < width; ++k)
            levels_[std::size_t(channel) + std::size_t(k)] = 0;
    }
}

QString PreviewFrame::maskedCommand(const ShowData &show)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(3 + 2 * SentChannels);
    text += codeHex(LiveFrameCode);
    text += QLatin1Char(' ');
    for (int i = 1; i <= SentChannels; ++i) {
        // Masking happens inside the loop, so a block starting at i is cleared before its later
        // channels are encoded.
        Fun_MaskRoomChannels(show, i);
        // For example, level 300 is sent as 0x2C, so "2C".
        const auto byte = static_cast<unsigned>(levels_[std::size_t(i)]) & 0xFFU;
        text += QLatin1Char(digits[byte >> 4]);
        text += QLatin1Char(digits[byte & 0x0FU]);
    }
    return text;
}

void Fun_SendPreviewFrame(PreviewFrame &frame, const ShowData &show, const CommandSink &queueCommand)
{
    const QString command = frame.maskedCommand(show);
    // With an empty sink the frame is still masked in place.
    if (queueCommand)
        queueCommand(command);
}

} // namespace tz58
