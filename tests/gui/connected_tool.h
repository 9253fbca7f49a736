// The desktop tool connected over Wi-Fi to a tz58-sim of its own, as a user connects it: the
// simulator started (with the options given), its port written into set.ini, the tool started
// and its Wi-Fi entry triggered; ready() once the title shows the connection.
#pragma once

#include "../support/sim_process.h"
#include "tool_fixture.h"

namespace tz58::test
{

struct ConnectedTool {
    static QString connectedTitle() { return QStringLiteral("[已连接-Wifi]TZ-58S A10"); }

    explicit ConnectedTool(const QStringList &simOptions = {},
                           ToolFixture::Time time = ToolFixture::Time::Steady)
        : tool(time)
    {
        if (!sim.startTcp(simOptions))
            return;
        tool.writeWifiSettings(sim.port());
        window = &tool.start();
        tool.action(QStringLiteral("CDWifi连接"))->trigger();
        const auto shown = [this] { return window->windowTitle() == connectedTitle(); };
        connected =
            time == ToolFixture::Time::Manual ? tool.runClockUntil(shown) : QTest::qWaitFor(shown, 30000);
    }
    bool ready() const { return connected; }

    SimProcess sim;
    ToolFixture tool;
    MainWindow *window = nullptr;
    bool connected = false;
};

} // namespace tz58::test
