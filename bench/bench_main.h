// The main() of the benchmarks that need a Qt application object: windows need a QApplication
// (offscreen unless a platform is asked for), links and timers a QCoreApplication.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QtGlobal>
#include <type_traits>

namespace tz58::bench
{

template <typename App> int runBenchmarksIn(int argc, char **argv)
{
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tz58::bench
