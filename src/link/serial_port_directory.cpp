// Mapping port numbers to serial devices.
#include "link/serial_port_directory.h"

#include <QDir>
#include <QFileInfo>

namespace tz58
{

DeviceAccess deviceAccess(const QString &path)
{
    return platform::serialDeviceAccess(path);
}

SerialPortDirectory::SerialPortDirectory(QStringList portsFolders, QString deviceFolder)
    : portsFolders_(std::move(portsFolders)), deviceFolder_(std::move(deviceFolder))
{
    // Empty entries are dropped, so the default one-folder constructor, given an empty text,
    // searches no folder and devicePath goes straight to the platform lookup.
    portsFolders_.removeAll(QString());
}

SerialPortDirectory::SerialPortDirectory(const QString &portsFolder, QString deviceFolder)
    : SerialPortDirectory(QStringList{portsFolder}, std::move(deviceFolder))
{
}

QString SerialPortDirectory::devicePath(int n) const
{
    // Port numbers start at 1; zero or a negative number gives an empty text without touching the
    // file system.
    if (n < 1)
        return {};
    for (const QString &folder : portsFolders_) {
        const QDir ports(folder);
        // In each folder the upper-case name is tried before the lower-case one, and the first
        // folder holding either decides.
        for (const QString &name : {QStringLiteral("COM%1").arg(n), QStringLiteral("com%1").arg(n)}) {
            const QFileInfo link(ports.filePath(name));
            // exists() follows the link, so a link to a present device gives its fully resolved
            // path; a dangling link fails here but still passes isSymLink() below.
            if (link.exists())
                return link.canonicalFilePath();
            if (link.isSymLink())
                return link.symLinkTarget();
        }
    }
    // Reached only when no folder holds a COMn or comn entry.
    return platform::serialDeviceForPort(n, deviceFolder_);
}

QStringList SerialPortDirectory::existingDevices() const
{
    return platform::serialDevices(deviceFolder_);
}

} // namespace tz58
