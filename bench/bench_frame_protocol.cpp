// Benchmarks of the frame protocol: framing a live frame, parsing a stream of replies in
// serial-sized chunks, and skipping a buffer full of garbage.
#include "common/clock.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"
#include "link/frame_receiver.h"

#include <benchmark/benchmark.h>

using namespace tz58;

static void BM_BuildLiveFrame(benchmark::State &state)
{
    const QByteArray payload = QByteArray(1, '\x51') + QByteArray(512, '\x7F');
    for (auto _ : state)
        benchmark::DoNotOptimize(Fun_BuildFrame(payload));
    state.SetBytesProcessed(state.iterations() * 522);
}
BENCHMARK(BM_BuildLiveFrame);

// Replies of a download (92 acknowledgements with a little data) arriving 402 bytes per poll,
// each delivery followed by empty ones until the parser has taken every frame.
static void BM_ParseRepliesInSerialChunks(benchmark::State &state)
{
    QByteArray stream;
    while (stream.size() < qsizetype(64) * 1024)
        stream += Fun_BuildFrame(QByteArray::fromHex("92000102030405060708"));
    ManualClock clock;
    FrameProtocol protocol(clock);
    qint64 replies = 0;
    protocol.addReplyHandler(ReplyOrder::Download, [&](const QString &, const QString &) { ++replies; });
    for (auto _ : state) {
        for (qsizetype at = 0; at < stream.size(); at += 402) {
            protocol.receiveBytes(
                QByteArrayView(stream).sliced(at, std::min<qsizetype>(402, stream.size() - at)));
            for (qint64 before = -1; before != replies;) {
                before = replies;
                protocol.receiveBytes({});
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["replies"] = benchmark::Counter(double(replies), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseRepliesInSerialChunks);

// The worst delivery for the garbage skip: a full buffer with no header in it.
static void BM_SkipFullBufferOfGarbage(benchmark::State &state)
{
    QByteArray garbage(FrameReceiver::Capacity, '\xAA');
    for (auto _ : state) {
        FrameReceiver receiver;
        receiver.append(garbage);
        benchmark::DoNotOptimize(receiver.takeFrame());
    }
    state.SetBytesProcessed(state.iterations() * garbage.size());
}
BENCHMARK(BM_SkipFullBufferOfGarbage);

BENCHMARK_MAIN();
