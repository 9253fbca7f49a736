// The serial port of a link.
#include "link/serial_port.h"

#include <QFileInfo>
#include <QTimer>

namespace tz58
{

namespace
{

std::optional<int> numberFrom(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QSerialPort::DataBits> dataBitsFrom(const QString &text)
{
    switch (numberFrom(text).value_or(-1)) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    case 8:
        return QSerialPort::Data8;
    default:
        return std::nullopt;
    }
}

// The stop-bits and parity codes are those the setting values have always used.
std::optional<QSerialPort::StopBits> stopBitsFrom(const QString &text)
{
    switch (numberFrom(text).value_or(-1)) {
    case 0:
        return QSerialPort::OneStop;
    case 1:
        return QSerialPort::OneAndHalfStop;
    case 2:
        return QSerialPort::TwoStop;
    default:
        return std::nullopt;
    }
}

std::optional<QSerialPort::Parity> parityFrom(const QString &text)
{
    switch (numberFrom(text).value_or(-1)) {
    case 0:
        return QSerialPort::NoParity;
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    case 3:
        return QSerialPort::MarkParity;
    case 4:
        return QSerialPort::SpaceParity;
    default:
        return std::nullopt;
    }
}

// What a failed open means for the user. Qt reports a missing device as "not found" only for
// names it resolves itself, so the file is looked at too.
LinkProblem problemOf(QSerialPort::SerialPortError error, const QString &path)
{
    if (error == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(path))
        return LinkProblem::DeviceMissing;
    if (error == QSerialPort::PermissionError && deviceAccess(path) == DeviceAccess::NoPermission)
        return LinkProblem::PermissionDenied;
    return LinkProblem::OpenFailed;
}

} // namespace

SerialPort::SerialPort(SerialPortDirectory directory, QObject *parent)
    : QObject(parent), directory_(std::move(directory))
{
    port_.setReadBufferSize(ReadBufferBytes);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialPort::onError);
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::dataWaiting);
}

SerialPort::~SerialPort()
{
    Fun_ClosePort();
}

bool SerialPort::Fun_OpenPort(int port, const QString &baud, const QString &dataBits, const QString &stopBits,
                              const QString &parity)
{
    Fun_ClosePort();
    const auto baudRate = numberFrom(baud);
    const auto bits = dataBitsFrom(dataBits);
    const auto stops = stopBitsFrom(stopBits);
    const auto par = parityFrom(parity);
    problem_ = {};
    if (!baudRate || *baudRate <= 0 || !bits || !stops || !par) {
        problem_.problem = LinkProblem::OpenFailed;
        return false;
    }
    const QString path = directory_.devicePath(port);
    if (path.isEmpty()) {
        problem_.problem = LinkProblem::NoDevice;
        return false;
    }

    port_.setPortName(path);
    port_.setBaudRate(*baudRate);
    port_.setDataBits(*bits);
    port_.setStopBits(*stops);
    port_.setParity(*par);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        problem_ = {problemOf(port_.error(), path), path, port_.errorString()};
        return false;
    }
    ++openCount_;
    closeScheduled_ = false;
    devicePath_ = path;
    // Bytes left in the driver from before belong to no exchange of this link.
    port_.clear();
    return true;
}

void SerialPort::Fun_ClosePort()
{
    if (port_.isOpen())
        port_.close();
}

QStringList SerialPort::Fun_ListPorts() const
{
    QStringList found;
    for (int n = FirstPortNumber; n <= LastPortNumber; ++n) {
        const QString path = directory_.devicePath(n);
        if (path.isEmpty())
            continue;
        QSerialPort probe;
        probe.setPortName(path);
        if (probe.open(QIODevice::ReadWrite)) {
            found.append(QString::number(n));
            probe.close();
        }
    }
    return found;
}

QByteArray SerialPort::readReceived(qsizetype maxBytes)
{
    if (!port_.isOpen() || maxBytes <= 0)
        return {};
    return port_.read(maxBytes);
}

bool SerialPort::readyForFrame() const
{
    return !port_.isOpen() || port_.bytesToWrite() == 0;
}

void SerialPort::sendFrame(const QByteArray &frame)
{
    if (!port_.isOpen() || frame.isEmpty())
        return;
    // A failed write loses this frame only; the senders that need an answer time out, and a
    // device that has gone away is closed by onError.
    if (port_.write(frame) < 0)
        return;
}

QString SerialPort::devicePath() const
{
    return port_.isOpen() ? devicePath_ : QString();
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (!port_.isOpen() || closeScheduled_)
        return;
    // Closing from inside QSerialPort's own notifier is not safe, so the close runs from the
    // event loop right after; until then further errors of this open are ignored, and after
    // it the notifier that raised them is gone.
    closeScheduled_ = true;
    const QString text = port_.errorString();
    const quint64 failedOpen = openCount_;
    QTimer::singleShot(0, this, [this, text, failedOpen] {
        if (openCount_ != failedOpen || !port_.isOpen())
            return;
        port_.close();
        emit portLost(text);
    });
}

} // namespace tz58
