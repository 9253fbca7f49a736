// Helpers shared by the benchmarks: an event-loop wait that looks at its condition every
// millisecond (so a timing is not rounded up to a polling step), and the large program the
// editor benchmarks switch through. The stand-ins for the services that talk to the user are
// those of tests/support (service_fakes.h).
#pragma once

#include "show/show_data.h"

#include <QEventLoop>
#include <QTimer>

namespace tz58::bench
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

// Every fixture patched with all its channels (each remarked), and program `program` with the
// most steps, each with its own levels, fades, durations and repeats; the bass fields are used
// as well, so the editor shows and fills them.
inline void fillLargestProgram(ShowData &show, int program)
{
    for (int f = 1; f <= FixtureCount; ++f) {
        show.FixtureStartAddress[f] = Integer(1 + 9 * (f - 1));
        show.FixtureChannelCount[f] = ChannelsPerFixture;
        show.FixtureRemark[f] = QStringLiteral("灯%1").arg(f);
        for (int c = 1; c <= ChannelsPerFixture; ++c)
            show.ChannelRemark[f][c] = QStringLiteral("通道%1").arg(c);
    }
    show.ProgramStepCount[program] = MaxStepsPerProgram;
    show.ProgramTrigger[program] = 1;
    for (int s = 1; s <= MaxStepsPerProgram; ++s) {
        show.StepDuration[program][s] = Integer(1 + s % 250);
        show.StepRepeatToStep[program][s] = Integer(s / 2);
        for (int f = 1; f <= FixtureCount; ++f)
            for (int c = 1; c <= ChannelsPerFixture; ++c) {
                show.ChannelValue(program, f, s, c) = std::int16_t((s * 7 + f * 3 + c) % 256);
                show.ChannelFade(program, f, s, c) = std::int16_t((s + c) % 2);
            }
    }
}

} // namespace tz58::bench
