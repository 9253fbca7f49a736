// SimServer: the simulator's lines (TCP connections and/or one serial port) around one
// controller, the image file written after each download, and the DMX frame rate report.
#pragma once

#include "sim_controller.h"
#include "sim_line.h"
#include "sim_options.h"

#include <QObject>
#include <QSerialPort>
#include <QTcpServer>
#include <QTimer>
#include <memory>

namespace tz58::sim
{

class SimServer : public QObject
{
    Q_OBJECT
public:
    // How long a dropped serial line stays closed before it is opened again.
    static constexpr int SerialReopenMs = 1000;
    // Connections beyond this many are closed at once.
    static constexpr int MaxConnections = 16;

    SimServer(SimOptions options, EventLog log, QObject *parent = nullptr);
    ~SimServer() override;

    // Starts listening and opens the serial line. On failure the reason is returned and
    // nothing is left open.
    QString start();
    // Closes every line.
    void stop();
    // The TCP port listened on (0 when none).
    quint16 tcpPort() const { return server_.isListening() ? server_.serverPort() : 0; }

private:
    void acceptConnections();
    QString openSerial();
    void closeSerial();
    void writeImage(const QByteArray &image);
    void reportDmxRate();

    SimOptions options_;
    EventLog log_;
    // The time of the DMX frame lines.
    SteadyClock clock_;
    SimController controller_;
    QTcpServer server_;
    QSerialPort serial_;
    std::unique_ptr<SimLine> serialLine_;
    QTimer dmxTimer_;
    QTimer serialReopen_;
};

} // namespace tz58::sim
