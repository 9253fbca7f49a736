// One controller link: the frame protocol, the serial port, the Wi-Fi client and the link
// manager that ties them together. Windows, the CLI and the download work through a Link; the
// CLI runs one per controller side by side.
#pragma once

#include "common/clock.h"
#include "link/frame_protocol.h"
#include "link/link_manager.h"
#include "link/serial_port.h"
#include "link/wifi_client.h"

#include <QObject>

namespace tz58
{

class Link : public QObject
{
    Q_OBJECT
public:
    // The clock must outlive the link. `ports` says which device each port number stands for.
    Link(const Clock &clock, SerialPortDirectory ports, QObject *parent = nullptr);

    FrameProtocol &protocol() { return protocol_; }
    SerialPort &serialPort() { return serial_; }
    WifiClient &wifiClient() { return wifi_; }
    LinkManager &manager() { return manager_; }
    const Clock &clock() const { return clock_; }

    // The link cycle (the scheduler runs it when more than 10 ms have passed).
    void Fun_LinkCycle();

private:
    const Clock &clock_;
    FrameProtocol protocol_;
    SerialPort serial_;
    WifiClient wifi_;
    LinkManager manager_;
};

} // namespace tz58
