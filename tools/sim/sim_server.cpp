// The simulator's lines and outputs.
#include "sim_server.h"

#include "common/file_io.h"

#include <QTcpSocket>

namespace tz58::sim
{

// controller_ can be built from options_.controller because options_ is declared before
// controller_ in the class.
SimServer::SimServer(SimOptions options, EventLog log, QObject *parent)
    : QObject(parent), options_(std::move(options)), log_(std::move(log)), controller_(options_.controller)
{
    // clock_ is declared before controller_, so it is constructed first and destroyed after it.
    if (options_.dmxLog)
        controller_.logDmxFrames(&clock_);
    connect(&server_, &QTcpServer::newConnection, this, &SimServer::acceptConnections);
    // The frame count is taken once a second, so each report is a per-second rate.
    dmxTimer_.setInterval(1000);
    connect(&dmxTimer_, &QTimer::timeout, this, &SimServer::reportDmxRate);
    serialReopen_.setSingleShot(true);
    serialReopen_.setInterval(SerialReopenMs);
    connect(&serialReopen_, &QTimer::timeout, this, [this] {
        const QString error = openSerial();
        log_(error.isEmpty() ? QStringLiteral("serial reopened")
                             : QStringLiteral("serial reopen failed: ") + error);
    });
    connect(&serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A device that went away floods errors until it is closed: close it once.
        if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && serial_.isOpen()) {
            log_(QStringLiteral("serial error: ") + serial_.errorString());
            // The close is queued rather than done here, so the port is not closed inside its own
            // signal. The isOpen check stops further logging once the close has run.
            QTimer::singleShot(0, this, &SimServer::closeSerial);
        }
    });
}

SimServer::~SimServer()
{
    stop();
}

QString SimServer::start()
{
    if (options_.tcp) {
        QHostAddress address;
        // "localhost" is mapped by hand because setAddress only accepts numeric addresses.
        if (options_.tcp->host == QLatin1String("localhost"))
            address = QHostAddress::LocalHost;
        else if (!address.setAddress(options_.tcp->host))
            return QStringLiteral("not an IP address: ") + options_.tcp->host;
        if (!server_.listen(address, options_.tcp->port))
            return QStringLiteral("cannot listen on %1:%2: %3")
                .arg(options_.tcp->host)
                .arg(options_.tcp->port)
                .arg(server_.errorString());
        // The address and port are read back from the server, so port 0 logs the port actually
        // bound.
        log_(QStringLiteral("listening tcp %1:%2")
                 .arg(server_.serverAddress().toString())
                 .arg(server_.serverPort()));
    }
    if (!options_.serialPath.isEmpty()) {
        QString error = openSerial();
        if (!error.isEmpty()) {
            // Closes the TCP listener opened above, so a serial failure leaves nothing open.
            stop();
            return error;
        }
        log_(QStringLiteral("listening serial %1 %2").arg(options_.serialPath).arg(options_.baud));
    }
    dmxTimer_.start();
    return {};
}

void SimServer::stop()
{
    dmxTimer_.stop();
    serialReopen_.stop();
    server_.close();
    // QTcpServer makes accepted sockets its children, so they are found here. abort drops them
    // without flushing pending replies.
    for (QTcpSocket *socket : server_.findChildren<QTcpSocket *>())
        socket->abort();
    closeSerial();
}

void SimServer::acceptConnections()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        // The count includes the socket just taken, so with MaxConnections at 16 the 17th
        // connection is refused.
        if (server_.findChildren<QTcpSocket *>().size() > MaxConnections) {
            log_(QStringLiteral("connection refused: %1 lines open").arg(MaxConnections));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Replies are small and must not wait for the previous one's acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QString peer =
            QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
        log_(QStringLiteral("connected ") + peer);
        // The line is a child of the socket, so deleteLater on the socket also frees the line.
        auto *line = new SimLine(*socket, controller_, options_.line, log_, socket);
        connect(line, &SimLine::imageCompleted, this, &SimServer::writeImage);
        // disconnectFromHost lets already written bytes flush before the socket closes.
        connect(line, &SimLine::dropRequested, socket, [socket] { socket->disconnectFromHost(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, peer] {
            log_(QStringLiteral("disconnected ") + peer);
            socket->deleteLater();
        });
        // Bytes may already have arrived before the line was connected to readyRead, so they are
        // read now.
        line->readAvailable();
    }
}

QString SimServer::openSerial()
{
    serial_.setPortName(options_.serialPath);
    if (!serial_.open(QIODevice::ReadWrite))
        return QStringLiteral("cannot open %1: %2").arg(options_.serialPath, serial_.errorString());
    serial_.setBaudRate(options_.baud);
    serial_.setDataBits(QSerialPort::Data8);
    serial_.setParity(QSerialPort::NoParity);
    serial_.setStopBits(QSerialPort::OneStop);
    serial_.setFlowControl(QSerialPort::NoFlowControl);
    // Discards bytes buffered before the port was opened and configured.
    serial_.clear();
    serialLine_ = std::make_unique<SimLine>(serial_, controller_, options_.line, log_);
    connect(serialLine_.get(), &SimLine::imageCompleted, this, &SimServer::writeImage);
    connect(serialLine_.get(), &SimLine::dropRequested, this, [this] {
        // A serial line cannot be hung up: it goes quiet for a while instead.
        QTimer::singleShot(0, this, &SimServer::closeSerial);
        // Runs after the close has been queued; the port is tried again after SerialReopenMs.
        serialReopen_.start();
    });
    return {};
}

void SimServer::closeSerial()
{
    if (serialLine_) {
        // Deleted later: this may run from inside one of the line's own signals.
        serialLine_.release()->deleteLater();
    }
    if (serial_.isOpen()) {
        serial_.close();
        log_(QStringLiteral("serial closed"));
    }
}

void SimServer::writeImage(const QByteArray &image)
{
    if (options_.imageOut.isEmpty())
        return;
    // The file is written whole, and failure is logged rather than returned.
    if (writeFileAtomically(options_.imageOut, image) == FileWriteStatus::Written)
        log_(QStringLiteral("image written %1").arg(options_.imageOut));
    else
        log_(QStringLiteral("image write failed %1").arg(options_.imageOut));
}

void SimServer::reportDmxRate()
{
    // Only nonzero counts are logged, so an idle controller prints nothing.
    if (const int frames = controller_.takeDmxFrameCount(); frames > 0)
        log_(QStringLiteral("dmx %1 frames/s").arg(frames));
}

} // namespace tz58::sim
