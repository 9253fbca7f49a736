// Mapping port numbers to serial devices.
#include "link/serial_port_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <unistd.h>

namespace tz58
{

DeviceAccess deviceAccess(const QString &path)
{
    if (path.isEmpty())
        return DeviceAccess::Missing;
    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), F_OK) != 0)
        return DeviceAccess::Missing;
    return ::access(native.constData(), R_OK | W_OK) == 0 ? DeviceAccess::Allowed
                                                          : DeviceAccess::NoPermission;
}

SerialPortDirectory::SerialPortDirectory(QStringList portsFolders, QString deviceFolder)
    : portsFolders_(std::move(portsFolders)), deviceFolder_(std::move(deviceFolder))
{
    portsFolders_.removeAll(QString());
}

SerialPortDirectory::SerialPortDirectory(const QString &portsFolder, QString deviceFolder)
    : SerialPortDirectory(QStringList{portsFolder}, std::move(deviceFolder))
{
}

QString SerialPortDirectory::devicePath(int n) const
{
    if (n < 1)
        return {};
    for (const QString &folder : portsFolders_) {
        const QDir ports(folder);
        for (const QString &name : {QStringLiteral("COM%1").arg(n), QStringLiteral("com%1").arg(n)}) {
            const QFileInfo link(ports.filePath(name));
            if (link.exists())
                return link.canonicalFilePath();
            if (link.isSymLink())
                return link.symLinkTarget();
        }
    }
    const QStringList devices = existingDevices();
    return n <= devices.size() ? devices[n - 1] : QString();
}

QStringList SerialPortDirectory::existingDevices() const
{
    const QDir dir(deviceFolder_);
    QStringList out;
    for (const char *prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        const QRegularExpression pattern(QStringLiteral("^%1(\\d{1,6})$").arg(QLatin1String(prefix)));
        QList<std::pair<int, QString>> found;
        const QStringList names = dir.entryList({QLatin1String(prefix) + QLatin1Char('*')},
                                                QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            const auto match = pattern.match(name);
            if (match.hasMatch())
                found.append({match.captured(1).toInt(), dir.filePath(name)});
        }
        std::sort(found.begin(), found.end());
        for (const auto &entry : found)
            out.append(entry.second);
    }
    return out;
}

} // namespace tz58
