// Which serial device a port number stands for. Port n is the device that a link named COMn
// (or comn) in a ports folder points at, as in wine's dosdevices, the first folder that has one
// deciding; without such a link it is the system's port n: on Linux the n-th existing device in
// wine's order (/dev/ttyS*, then /dev/ttyUSB*, then /dev/ttyACM*), on Windows COMn.
#pragma once

#include "platform/serial_devices.h"

#include <QString>
#include <QStringList>

namespace tz58
{

// Whether the user may open a device for reading and writing.
DeviceAccess deviceAccess(const QString &path);

class SerialPortDirectory
{
public:
    // portsFolders: the "ports" folders in the order they are searched (each may be empty or
    // missing); deviceFolder: where the tty devices live.
    explicit SerialPortDirectory(QStringList portsFolders, QString deviceFolder = QStringLiteral("/dev"));
    // One ports folder.
    explicit SerialPortDirectory(const QString &portsFolder = QString(),
                                 QString deviceFolder = QStringLiteral("/dev"));

    // The device path for port n, or an empty text when there is none. A COMn link that
    // points at nothing still decides: its target is returned, and opening it fails.
    QString devicePath(int n) const;
    // The existing serial devices in port order (ttys in wine's order, with their numbers
    // compared as numbers; COM names on Windows).
    QStringList existingDevices() const;

    const QStringList &portsFolders() const { return portsFolders_; }
    const QString &deviceFolder() const { return deviceFolder_; }

private:
    QStringList portsFolders_;
    QString deviceFolder_;
};

} // namespace tz58
