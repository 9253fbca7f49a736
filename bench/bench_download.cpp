// Benchmarks of the download against tz58-sim over loopback TCP, wired as the desktop tool wires
// it (Link, Scheduler with its 5-ms tick, ShowDownload on the steady clock): the empty show and
// a show of about 1 MB, reported per block and as a ratio to the 10-ms link cycle. Also the CPU
// time that the idle scheduler costs per second.
#include "../tests/support/sim_process.h"
#include "common/clock.h"
#include "common/scheduler.h"
#include "link/link.h"
#include "link/show_download.h"
#include "show/device_image.h"
#include "show/show_data.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

using namespace tz58;

namespace
{

// Runs the event loop until `done` holds (looked at every millisecond) or `limitMs` pass.
template <typename Done> bool spin(Done done, int limitMs)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    poll.start();
    if (!done())
        loop.exec();
    return done();
}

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

// One download per iteration; the time reported is that of the block phase (from the first
// block queued to the last one acknowledged), the preparation's fixed second left out.
void downloadBench(benchmark::State &state, int programs)
{
    const auto show = showOfPrograms(programs);
    const DeviceImage coder;
    test::SimProcess sim;
    if (!sim.startTcp()) {
        state.SkipWithError("tz58-sim did not start");
        return;
    }
    SteadyClock clock;
    Link link(clock, SerialPortDirectory());
    ShowDownload download(link.protocol(), clock);
    Scheduler scheduler(clock);
    scheduler.setLinkCycle([&link] { link.Fun_LinkCycle(); });
    scheduler.start();
    link.manager().setWifiEndpoint(QStringLiteral("127.0.0.1"), QString::number(sim.port()));
    link.manager().startWifiConnect();
    if (!spin([&] { return link.manager().isConnected() && !link.manager().connectInProgress(); }, 3000)) {
        state.SkipWithError("no handshake");
        return;
    }
    QElapsedTimer blocks;
    QObject::connect(&download, &ShowDownload::stepChanged, [&](ShowDownload::Step step) {
        if (step == ShowDownload::Step::WriteBlocks)
            blocks.start();
    });
    qint64 blockCount = 0;
    double totalMs = 0;
    for (auto _ : state) {
        download.start(*show, coder);
        if (!spin([&] { return !download.isRunning(); }, 600000) ||
            download.step() != ShowDownload::Step::Succeeded) {
            state.SkipWithError("download failed");
            return;
        }
        const double ms = double(blocks.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        blockCount = download.blockCount();
        totalMs += ms;
    }
    const double perBlock = totalMs / double(state.iterations()) / double(blockCount);
    state.counters["image_bytes"] = double(download.image().size());
    state.counters["blocks"] = double(blockCount);
    state.counters["ms_per_block"] = perBlock;
    state.counters["x_10ms_cycle"] = perBlock / 10.0;
}

void BM_DownloadEmptyShow(benchmark::State &state)
{
    downloadBench(state, 0);
}
BENCHMARK(BM_DownloadEmptyShow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 20 programs of 200 steps on 12 fixtures: about 1 MB of image, over a minute of blocks.
void BM_DownloadShowOf1MB(benchmark::State &state)
{
    downloadBench(state, 20);
}
BENCHMARK(BM_DownloadShowOf1MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
