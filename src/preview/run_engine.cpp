// The run display's engine: stepping, repeats, fades and the level listing.
#include "preview/run_engine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace tz58
{

namespace
{
// The distance n / d (n >= 0, d > 0) rounded to one decimal with the decimal dropped, that is
// the integer part of n / d + 0.05, computed exactly: floor((20 n + d) / (20 d)).
std::int64_t roundedDistance(std::int64_t n, std::int64_t d)
{
    return (20 * n + d) / (20 * d);
}

// Appends the number in decimal, with blanks in front up to 3 characters; longer numbers whole.
void appendRightAligned3(QString &out, Long number)
{
    char digits[12];
    int n = 0;
    auto rest = number < 0 ? -std::int64_t(number) : std::int64_t(number);
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (number < 0)
        digits[n++] = '-';
    for (int pad = n; pad < 3; ++pad)
        out += QLatin1Char(' ');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}
} // namespace

RunEngine::RunEngine(const ShowData &show, const EditingContext &context, EditorModeAccess &mode,
                     PreviewFrame &frame, CommandSink queueCommand, RunHost &host)
    : show_(show), context_(context), mode_(mode), frame_(frame), queueCommand_(std::move(queueCommand)),
      host_(host)
{
}

int RunEngine::playableSteps() const
{
    const int p = context_.CurrentProgram;
    if (p < 1 || p > ProgramCount)
        return 0;
    // A count above 200 only comes from a damaged image; the image reader keeps no step beyond
    // 200 either, and the step tables end soon after.
    return std::clamp<int>(show_.ProgramStepCount[p], 0, MaxStepsPerProgram);
}

void RunEngine::Fun_StartRun()
{
    if (playableSteps() <= 0) {
        host_.showMessage(noStepsText());
    } else {
        host_.dockRunWindow();
        mode_.setEditorMode(EditorModeRunning);
        runStep_ = 1;
        runTick_ = 1;
    }
    repeatCounter_ = 0;
}

void RunEngine::Fun_NextStep()
{
    runTick_ = 1;
    const int steps = playableSteps();
    if (steps <= 0)
        return;
    const int p = context_.CurrentProgram;
    if (runStep_ >= 1 && runStep_ <= steps) {
        const int target = show_.StepRepeatToStep[p][runStep_];
        const int count = show_.StepRepeatCount[p][runStep_];
        // The editor keeps a repeat target at or below its own step; a target beyond the
        // program's steps (loaded, never shown) is not followed.
        if (target > 0 && count > 0 && target <= steps) {
            if (repeatCounter_ < count) {
                ++repeatCounter_;
                runStep_ = target;
                return;
            }
            repeatCounter_ = 0;
        }
    }
    ++runStep_;
    if (runStep_ > steps || runStep_ < 1)
        runStep_ = 1;
}

bool RunEngine::Fun_RunCycle()
{
    if (mode_.editorMode() != EditorModeRunning)
        return false;
    const int steps = playableSteps();
    if (steps <= 0)
        return false;
    const int p = context_.CurrentProgram;
    if (runStep_ < 1 || runStep_ > steps)
        runStep_ = 1;

    ++runTick_;
    if (runTick_ >= show_.StepDuration[p][runStep_])
        Fun_NextStep();
    const int step = runStep_;
    const Long duration = show_.StepDuration[p][step];
    display_.stepText = QStringLiteral("%1/%2").arg(step).arg(show_.ProgramStepCount[p]);
    display_.timeText = QStringLiteral("%1/%2").arg(runTick_).arg(duration);

    frame_.clear();
    display_.listing.resize(0); // keeps the capacity for the next listing
    const int following = step == steps ? 1 : step + 1;
    std::array<Long, ChannelsPerFixture> levels{};
    for (int f = 1; f <= FixtureCount; ++f) {
        if (!show_.isPatched(f))
            continue;
        const int start = show_.FixtureStartAddress[f];
        const int channels = std::min<int>(show_.FixtureChannelCount[f], ChannelsPerFixture);
        for (int j = 1; j <= channels; ++j) {
            const Integer here = show_.ChannelValue(p, f, step, j);
            const bool fades = show_.ChannelFade(p, f, step, j) != 0 && steps > 1;
            const Long level =
                fades ? Fun_FadeLevel(here, show_.ChannelValue(p, f, following, j), runTick_, duration)
                      : here;
            frame_.set(start + j - 1, level);
            levels[std::size_t(j - 1)] = level;
        }
        appendListingLine(display_.listing, start, levels.data(), channels);
    }
    Fun_SendPreviewFrame(frame_, show_, queueCommand_);
    host_.showRunDisplay(display_);
    return true;
}

void RunEngine::jumpToNextStep()
{
    runTick_ = 1;
    Fun_NextStep();
    Fun_RunCycle();
}

void RunEngine::stopRun()
{
    host_.dockEditorWindow();
    mode_.setEditorMode(EditorModeEditing);
}

Integer RunEngine::Fun_FadeLevel(Integer from, Integer to, Long tick, Long duration)
{
    if (from == to)
        return from;
    if (duration <= 0)
        return to;
    const std::int64_t distance = std::int64_t(std::max<Long>(tick, 0)) * std::abs(int(to) - int(from));
    const std::int64_t covered = roundedDistance(distance, duration);
    return Integer(from < to ? from + covered : from - covered);
}

void RunEngine::appendListingLine(QString &out, int address, const Long *levels, int count)
{
    out += QStringLiteral("地址 ");
    appendRightAligned3(out, address);
    out += QLatin1String(" --- ");
    for (int j = 0; j < count; ++j) {
        appendRightAligned3(out, levels[j]);
        out += QLatin1String("  ");
    }
    out += QLatin1String("\r\n");
}

QString RunEngine::listingLine(int address, const Long *levels, int count)
{
    QString line;
    appendListingLine(line, address, levels, count);
    return line;
}

} // namespace tz58
