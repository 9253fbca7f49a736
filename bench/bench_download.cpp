// Benchmarks of the download against tz58-sim, wired as the desktop tool wires it (Link,
// Scheduler with its 5-ms tick, ShowDownload on the steady clock), over loopback TCP and over a
// socat pseudo-terminal pair: the empty show and a show of about 1 MB. Each reports the time
// per block next to the floor measured in the same run against the same simulator: a bare frame
// exchange (write one 200-byte block frame, read the reply) over a plain socket or port, with no
// link, queue or scheduler in between. Also the CPU time that the idle scheduler costs per second.
#include "../tests/support/sim_process.h"
#include "../tests/support/socat_pair.h"
#include "bench_main.h"
#include "bench_support.h"
#include "common/clock.h"
#include "common/command_codes.h"
#include "common/scheduler.h"
#include "download/show_download.h"
#include "link/frame_codec.h"
#include "link/link.h"
#include "show/device_image.h"
#include "show/show_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

using namespace tz58;

namespace
{

// Bytes on the wire of one full block frame, and the bits per byte of an 8N1 line.
constexpr double BlockFrameBytes = 210;
constexpr double BitsPerByte = 10;
constexpr int SerialBaud = 115200;
constexpr int FloorExchanges = 300;

std::unique_ptr<ShowData> showOfPrograms(int programs)
{
    auto s = std::make_unique<ShowData>();
    if (programs == 0)
        return s;
    for (int f = 1; f <= 12; ++f) {
        s->FixtureStartAddress[f] = Integer(1 + (f - 1) * 20);
        s->FixtureChannelCount[f] = Integer(f % 2 ? 20 : 8);
    }
    for (int p = 1; p <= programs; ++p) {
        s->ProgramStepCount[p] = 200;
        for (int st = 1; st <= 200; ++st) {
            s->StepDuration[p][st] = Integer(10 + st % 50);
            for (int f = 1; f <= 12; ++f)
                for (int c = 1; c <= s->FixtureChannelCount[f]; ++c)
                    s->ChannelValue(p, f, st, c) = Integer((p * 31 + st * 7 + f * 13 + c * 3) % 256);
        }
    }
    return s;
}

// The floor: `FloorExchanges` times, one block frame written and its whole reply read back, on
// a device that nothing else uses. Returns the mean milliseconds per exchange, or -1.
double bareExchangeMs(QIODevice &device)
{
    const QByteArray frame =
        Fun_BuildFrame(QByteArray(1, char(WriteBlockCode)) + QByteArray(200, char(0x5A)));
    QByteArray received;
    auto replyComplete = [&] {
        if (received.size() < FrameHeaderSize + 2)
            return false;
        const int length = (quint8(received[FrameHeaderSize]) << 8) | quint8(received[FrameHeaderSize + 1]);
        return received.size() >= FrameHeaderSize + length;
    };
    QEventLoop loop;
    QObject::connect(&device, &QIODevice::readyRead, &loop, [&] {
        received += device.readAll();
        if (replyComplete())
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < FloorExchanges; ++i) {
        received.clear();
        if (device.write(frame) != frame.size())
            return -1;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(2000);
        if (!replyComplete())
            loop.exec();
        if (!replyComplete())
            return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6 / FloorExchanges;
}

// The simulator and the way to it, over TCP or over a pseudo-terminal pair.
struct SimLine {
    test::SimProcess sim;
    std::unique_ptr<test::SocatPair> pty;
    QTemporaryDir ports;
    bool serial = false;

    bool start(bool overSerial)
    {
        serial = overSerial;
        if (!serial)
            return sim.startTcp();
        if (!test::SocatPair::available())
            return false;
        pty = std::make_unique<test::SocatPair>();
        if (!pty->start() ||
            !sim.startSerial(pty->endB(), {QStringLiteral("--baud"), QString::number(SerialBaud)}))
            return false;
        return QFile::link(pty->endA(), QDir(ports.path()).filePath(QStringLiteral("COM1")));
    }

    double floorMs()
    {
        if (serial) {
            QSerialPort port(pty->endA());
            port.setBaudRate(SerialBaud);
            if (!port.open(QIODevice::ReadWrite))
                return -1;
            port.clear();
            return bareExchangeMs(port);
        }
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), sim.port());
        if (!socket.waitForConnected(3000))
            return -1;
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const double ms = bareExchangeMs(socket);
        socket.disconnectFromHost();
        return ms;
    }

    void connect(Link &link)
    {
        if (serial) {
            link.manager().startSerialConnect(QStringLiteral("1"), QString::number(SerialBaud));
            return;
        }
        link.manager().setWifiEndpoint(QStringLiteral("127.0.0.1"), QString::number(sim.port()));
        link.manager().startWifiConnect();
    }
};

// One download per iteration; the time reported is that of the block phase (from the first
// block sent to the last one acknowledged), the preparation's fixed second and the erase left
// out.
void downloadBench(benchmark::State &state, bool serial, int programs)
{
    const auto show = showOfPrograms(programs);
    const DeviceImage coder;
    SimLine line;
    if (!line.start(serial)) {
        state.SkipWithError(serial ? "no socat pair with tz58-sim on it" : "tz58-sim did not start");
        return;
    }
    const double floor = line.floorMs();
    if (floor < 0) {
        state.SkipWithError("the bare exchange got no reply");
        return;
    }
    SteadyClock clock;
    Link link(clock, SerialPortDirectory(line.ports.path(), QStringLiteral("/nonexistent")));
    ShowDownload download(link.protocol(), clock);
    Scheduler scheduler(clock);
    scheduler.setLinkCycle([&link] { link.Fun_LinkCycle(); });
    scheduler.start();
    line.connect(link);
    if (!bench::spin([&] { return link.manager().isConnected() && !link.manager().connectInProgress(); },
                     3000)) {
        state.SkipWithError("no handshake");
        return;
    }
    // From the first block handed to the link to the last one acknowledged: the finish command
    // that follows keeps its own specified wait and is no part of the block pace.
    QElapsedTimer blocks;
    qint64 lastAcknowledgedNs = 0;
    QObject::connect(&download, &ShowDownload::blockSent, [&](int block) {
        if (block == 1)
            blocks.start();
    });
    QObject::connect(&download, &ShowDownload::progressChanged, [&](int, qint64 done, qint64 total) {
        if (blocks.isValid() && lastAcknowledgedNs == 0 && total > 0 && done == total)
            lastAcknowledgedNs = blocks.nsecsElapsed();
    });
    qint64 blockCount = 0;
    double totalMs = 0;
    for (auto _ : state) {
        blocks.invalidate();
        lastAcknowledgedNs = 0;
        download.start(*show, coder);
        if (!bench::spin([&] { return !download.isRunning(); }, 600000) ||
            download.step() != ShowDownload::Step::Succeeded) {
            state.SkipWithError("download failed");
            return;
        }
        const double ms = double(lastAcknowledgedNs) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        blockCount = download.blockCount();
        totalMs += ms;
    }
    const double perBlock = totalMs / double(state.iterations()) / double(blockCount);
    state.counters["image_bytes"] = double(download.image().size());
    state.counters["blocks"] = double(blockCount);
    state.counters["ms_per_block"] = perBlock;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = perBlock / floor;
    if (serial) {
        // What a real line at this baud rate would take per block at the least.
        state.counters["line_floor_ms"] = BlockFrameBytes * BitsPerByte * 1000.0 / SerialBaud;
    }
}

void BM_DownloadEmptyShowTcp(benchmark::State &state)
{
    downloadBench(state, false, 0);
}
BENCHMARK(BM_DownloadEmptyShowTcp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 20 programs of 200 steps on 12 fixtures: about 1 MB of image.
void BM_DownloadShowOf1MBTcp(benchmark::State &state)
{
    downloadBench(state, false, 20);
}
BENCHMARK(BM_DownloadShowOf1MBTcp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DownloadEmptyShowPty(benchmark::State &state)
{
    downloadBench(state, true, 0);
}
BENCHMARK(BM_DownloadEmptyShowPty)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DownloadShowOf1MBPty(benchmark::State &state)
{
    downloadBench(state, true, 20);
}
BENCHMARK(BM_DownloadShowOf1MBPty)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The scheduler ticking for one second with an idle link (no link kind yet, as at start-up):
// the time reported is the CPU time the process used in that second.
void BM_IdleSchedulerCpuPerSecond(benchmark::State &state)
{
    SteadyClock clock;
    Link link(clock, SerialPortDirectory());
    Scheduler scheduler(clock);
    qint64 cycles = 0;
    scheduler.setLinkCycle([&] {
        link.Fun_LinkCycle();
        ++cycles;
    });
    scheduler.setPreviewCycle([] {});
    for (auto _ : state) {
        scheduler.start();
        const double cpuBefore = processCpuMs();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = processCpuMs() - cpuBefore;
        scheduler.stop();
        state.SetIterationTime(cpu / 1000.0);
        state.counters["cpu_ms_per_s"] = cpu * 1000.0 / double(wall.elapsed());
    }
    state.counters["link_cycles_per_s"] = double(cycles) / double(state.iterations());
}
BENCHMARK(BM_IdleSchedulerCpuPerSecond)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tz58::bench::runBenchmarksIn<QCoreApplication>(argc, argv);
}
