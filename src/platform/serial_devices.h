// The system's serial devices: which device a port number stands for when no port link names one
// (Linux: the n-th tty in wine's order; Windows: COMn), the devices there are, and whether the
// user may open one.
#pragma once

#include <QString>
#include <QStringList>

namespace tz58
{

// Whether the user may open a device for reading and writing.
enum class DeviceAccess { Missing, NoPermission, Allowed };

namespace platform
{

// The device of port n (n >= 1) by the system's own numbering, or an empty text when there is
// none. `deviceFolder` is where the tty devices live (/dev); Windows has no such folder.
QString serialDeviceForPort(int n, const QString &deviceFolder);

// The serial devices there are now, in port order.
QStringList serialDevices(const QString &deviceFolder);

// Whether the device at `path` (a path, or a COMn name on Windows) exists and may be opened.
DeviceAccess serialDeviceAccess(const QString &path);

} // namespace platform
} // namespace tz58
