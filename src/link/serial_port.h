// One serial port of a link on QSerialPort: open with the line settings, send frames, hand
// over what has arrived, and close itself once when the device goes away.
#pragma once

#include "link/link_transports.h"
#include "link/serial_port_directory.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>

namespace tz58
{

class SerialPort : public QObject, public SerialTransport
{
    Q_OBJECT
public:
    // The most bytes one read hands over.
    static constexpr qsizetype MaxReadBytes = 402;
    // Qt's own buffer of received bytes is capped; the rest waits in the driver.
    static constexpr qint64 ReadBufferBytes = qint64(64) * 1024;
    // The port numbers the user can choose.
    static constexpr int FirstPortNumber = 1;
    static constexpr int LastPortNumber = 30;

    explicit SerialPort(SerialPortDirectory directory, QObject *parent = nullptr);
    ~SerialPort() override;

    bool Fun_OpenPort(int port, const QString &baud, const QString &dataBits, const QString &stopBits,
                      const QString &parity) override;
    void Fun_ClosePort() override;
    bool isOpen() const override { return port_.isOpen(); }
    LinkProblemReport openProblem() const override { return problem_; }

    // The numbers (as text) of the ports 1..30 that can be opened now; each is opened and
    // closed once.
    QStringList Fun_ListPorts() const;

    // What has arrived, at most `maxBytes`.
    QByteArray readReceived(qsizetype maxBytes) override;
    // How many received bytes wait to be read.
    qint64 bytesWaiting() const { return port_.isOpen() ? port_.bytesAvailable() : 0; }

    // Ready for a frame unless the port still holds unwritten bytes.
    bool readyForFrame() const override;
    void sendFrame(const QByteArray &frame) override;

    // The device of the open port, empty when closed.
    QString devicePath() const;
    const SerialPortDirectory &directory() const { return directory_; }

signals:
    // Bytes have arrived at the open port.
    void dataWaiting();
    // The device failed (unplugged, pseudo-terminal closed) and the port has been closed.
    void portLost(const QString &errorText);

private:
    void onError(QSerialPort::SerialPortError error);

    SerialPortDirectory directory_;
    QSerialPort port_;
    QString devicePath_;
    // Counts opens, so that a close scheduled by an error never closes a port opened later.
    quint64 openCount_ = 0;
    bool closeScheduled_ = false;
    LinkProblemReport problem_;
};

} // namespace tz58
