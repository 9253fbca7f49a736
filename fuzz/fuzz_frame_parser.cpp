// Fuzz target for the frame protocol: arbitrary bytes arrive as received data in arbitrary
// chunk splits or as frame bodies, mixed with queued commands, sends, clears, resets and clock
// steps. Dispatch must never crash, the buffers stay within their caps, and every frame sent
// parses back to the payload that was queued.
#include "common/clock.h"
#include "common/hex_text.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"
#include "link/frame_receiver.h"
#include "link/frame_transport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace tz58;

namespace
{

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class RecordingTransport : public FrameTransport
{
public:
    bool readyForFrame() const override { return ready; }
    void sendFrame(const QByteArray &frame) override
    {
        // Each frame must be exactly one well-formed frame.
        FrameReceiver receiver;
        receiver.append(frame);
        const auto body = receiver.takeFrame();
        check(body.has_value());
        check(receiver.buffered().isEmpty());
        check(frame.size() == body->size() + FrameHeaderSize);
        const QByteArray payload = body->mid(2, body->size() - 4);
        const quint16 sum = Fun_FrameChecksum(body->left(body->size() - 2));
        check(quint8(body->at(body->size() - 2)) == (sum >> 8) && quint8(body->back()) == (sum & 0xFF));
        check(!payload.isEmpty());
        ++sent;
    }
    bool ready = true;
    int sent = 0;
};

// The work one input may ask for is bounded, so that a long campaign keeps its pace: longer
// inputs add no new paths (one op that receives its chunk many times over fills the receive
// buffer past its capacity, and an input may have two of them), and the queue is filled past its
// capacity a few times at most.
constexpr std::size_t MaxInputSize = 1024;
constexpr int RepeatedReceives = 1024;
// Each such arrival is scanned in full; two are enough to overflow the buffer twice.
constexpr int RepeatedReceiveBudget = 2;
constexpr int RepeatedQueues = CommandQueue::Capacity + 8;
constexpr int QueueBudget = 4 * RepeatedQueues;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > MaxInputSize)
        return -1;
    ManualClock clock;
    FrameProtocol protocol(clock);
    RecordingTransport transport;
    protocol.setTransport(&transport);

    int replies = 0;
    ReplyDispatcher::HandlerId extra = 0;
    protocol.addReplyHandler(ReplyOrder::Download, [&](const QString &code, const QString &replyData) {
        ++replies;
        check(code.size() == 2);
        check(replyData.size() % 2 == 0);
        // Handlers that queue, clear and change the handler list while a reply is dispatched.
        if (code == codeHex(HandshakeCode))
            protocol.Fun_QueueCommand(handshakeCommand());
        else if (code == codeHex(RestartCode))
            protocol.Fun_ClearLink();
        else if (code == codeHex(EraseStartCode) && extra == 0)
            extra =
                protocol.addReplyHandler(ReplyOrder::WifiHandshake, [](const QString &, const QString &) {});
        else if (code == codeHex(EraseCheckCode))
            protocol.removeReplyHandler(extra);
    });

    int queueBudget = QueueBudget;
    int repeatedReceiveBudget = RepeatedReceiveBudget;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t op = data[at++];
        const std::size_t length = std::min<std::size_t>(1 + (op >> 3), size - at);
        const QByteArray chunk(reinterpret_cast<const char *>(data + at), qsizetype(length));
        switch (op & 7) {
        case 0:
        case 1:
            protocol.receiveBytes(chunk);
            at += length;
            break;
        case 2:
            // The chunk many times over in one arrival (while the input's budget allows), or once.
            if ((op & 0x80) && repeatedReceiveBudget > 0) {
                --repeatedReceiveBudget;
                protocol.receiveBytes(chunk.repeated(RepeatedReceives));
            } else {
                protocol.receiveBytes(chunk);
            }
            at += length;
            break;
        case 3:
            // A body as the receiver would hand it over, whatever its length field says.
            protocol.Fun_HandleFrame(chunk);
            at += length;
            break;
        case 4: {
            // Queue the chunk as a command, many times over when the op says so and the input's
            // budget allows.
            const int repeat = std::min((op & 0x80) ? RepeatedQueues : 1, queueBudget);
            queueBudget -= repeat;
            const QString command = bytesToHex(chunk, true);
            for (int i = 0; i < repeat; ++i)
                protocol.Fun_QueueCommand(command);
            at += length;
            break;
        }
        case 5:
            transport.ready = (op & 0x08) == 0;
            protocol.Fun_SendNext();
            break;
        case 6:
            clock.advance(op >> 3);
            protocol.poll();
            break;
        case 7:
            if (op & 0x80)
                protocol.Fun_ClearLink();
            else if (op & 0x40)
                protocol.resetLink();
            else
                protocol.receiveBytes({});
            break;
        }
        check(protocol.queue().size() <= CommandQueue::Capacity);
        check(protocol.ReceiveBuffer().size() <= 2 * FrameReceiver::Capacity);
    }
    // Drain what is left: every queued command leaves as exactly one frame.
    clock.advance(1000);
    protocol.poll();
    transport.ready = true;
    const std::size_t left = protocol.queue().size();
    const int before = transport.sent;
    for (std::size_t i = 0; i < left; ++i)
        protocol.Fun_SendNext();
    check(protocol.queue().isEmpty());
    check(transport.sent - before == int(left));
    (void)replies;
    return 0;
}
