// Mapping port numbers to serial devices.
#include "link/serial_port_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tz58
{

SerialPortDirectory::SerialPortDirectory(QString portsFolder, QString deviceFolder)
    : portsFolder_(std::move(portsFolder)), deviceFolder_(std::move(deviceFolder))
{
}

QString SerialPortDirectory::devicePath(int n) const
{
    if (n < 1)
        return {};
    if (!portsFolder_.isEmpty()) {
        const QDir ports(portsFolder_);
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
