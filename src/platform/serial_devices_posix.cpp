// /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, in that order, each by number.
#include "platform/serial_devices.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <unistd.h>

namespace tz58::platform
{

// Builds the whole device list on every call and picks entry n-1, so with ttyS0, ttyS1 and ttyUSB0
// present, port 3 is /dev/ttyUSB0 and port 4 is empty text.
QString serialDeviceForPort(int n, const QString &deviceFolder)
{
    if (n < 1)
        return {};
    const QStringList devices = serialDevices(deviceFolder);
    return n <= devices.size() ? devices[n - 1] : QString();
}

QStringList serialDevices(const QString &deviceFolder)
{
    const QDir dir(deviceFolder);
    QStringList out;
    for (const char *prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        // The glob below also matches names such as ttyS1x; the anchored pattern keeps only the
        // prefix plus 1 to 6 digits, which also keeps toInt in range.
        const QRegularExpression pattern(QStringLiteral("^%1(\\d{1,6})$").arg(QLatin1String(prefix)));
        QList<std::pair<int, QString>> found;
        // QDir::System is needed because device nodes are not regular files and would be left out
        // without it.
        const QStringList names = dir.entryList({QLatin1String(prefix) + QLatin1Char('*')},
                                                QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            const auto match = pattern.match(name);
            if (match.hasMatch())
                found.append({match.captured(1).toInt(), dir.filePath(name)});
        }
        // Pairs sort by number first, so ttyS10 comes after ttyS2 rather than in text order.
        std::sort(found.begin(), found.end());
        for (const auto &entry : found)
            out.append(entry.second);
    }
    return out;
}

DeviceAccess serialDeviceAccess(const QString &path)
{
    if (path.isEmpty())
        return DeviceAccess::Missing;
    const QByteArray native = QFile::encodeName(path);
    // Existence is tested apart from permission so that a denied device is reported as
    // NoPermission, not Missing.
    if (::access(native.constData(), F_OK) != 0)
        return DeviceAccess::Missing;
    return ::access(native.constData(), R_OK | W_OK) == 0 ? DeviceAccess::Allowed
                                                          : DeviceAccess::NoPermission;
}

} // namespace tz58::platform
