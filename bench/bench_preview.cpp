// Benchmarks of the preview cycle: one live frame of a full patch (56 fixtures of 20 channels)
// and one run cycle of the same patch with every channel fading, each queued into the link's
// send queue as the scheduler's preview hook does it.
#include "common/clock.h"
#include "link/frame_protocol.h"
#include "preview/preview_cycle.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace tz58;

namespace
{
constexpr int Program = 77;

// Windows that take the run display's texts and dock nothing.
class QuietRunHost final : public RunHost
{
public:
    void dockRunWindow() override {}
    void dockEditorWindow() override {}
    void showMessage(const QString &) override {}
    void showRunDisplay(const RunDisplay &display) override { listingSize_ = display.listing.size(); }

private:
    qsizetype listingSize_ = 0;
};

// 56 fixtures of 20 channels (the later ones overlapping on the 512 channels), two steps of
// 25 cycles with levels in every channel and the fade flag on every channel of step 1, a fan
// and the air conditioner patched in.
std::unique_ptr<ShowData> fullShow()
{
    auto show = std::make_unique<ShowData>();
    show->ProgramStepCount[Program] = 2;
    for (int s = 1; s <= 2; ++s)
        show->StepDuration[Program][s] = 25;
    for (int f = 1; f <= FixtureCount; ++f) {
        show->FixtureStartAddress[f] = Integer(1 + (f - 1) * 9);
        show->FixtureChannelCount[f] = ChannelsPerFixture;
        for (int s = 1; s <= 2; ++s)
            for (int c = 1; c <= ChannelsPerFixture; ++c) {
                show->ChannelValue(Program, f, s, c) = Integer((f * 31 + c * 7 + s * 101) % 256);
                show->ChannelFade(Program, f, s, c) = Integer(s == 1);
            }
    }
    show->FanAddress[1] = 40;
    show->AirConAddress = 300;
    show->AirConChannelCount = 5;
    return show;
}

struct Setup {
    std::unique_ptr<ShowData> show = fullShow();
    EditingContext context{1, Program, 1, 0};
    Integer modeCell = EditorModeEditing;
    EditorModeCell mode{modeCell};
    ManualClock clock;
    FrameProtocol protocol{clock};
    QuietRunHost host;
    PreviewCycle cycle{*show, context, mode, [this](const QString &hex) { protocol.Fun_QueueCommand(hex); },
                       host};
};
} // namespace

static void BM_PreviewCycleLiveFrame(benchmark::State &state)
{
    Setup s;
    for (auto _ : state)
        s.cycle.Fun_PreviewCycle();
    state.counters["queued"] = double(s.protocol.queue().size());
}
BENCHMARK(BM_PreviewCycleLiveFrame)->Unit(benchmark::kMicrosecond);

static void BM_PreviewCycleRun(benchmark::State &state)
{
    Setup s;
    s.cycle.run().Fun_StartRun();
    for (auto _ : state)
        s.cycle.Fun_PreviewCycle();
    state.counters["queued"] = double(s.protocol.queue().size());
}
BENCHMARK(BM_PreviewCycleRun)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
