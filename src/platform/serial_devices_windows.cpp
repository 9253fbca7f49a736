// Port n is COMn; the ports there are the COM names the system knows (QueryDosDevice).
#include "platform/serial_devices.h"

#include <QRegularExpression>
#include <windows.h>

namespace tz58::platform
{

namespace
{
// The highest COM number Windows gives out.
constexpr int LastComPort = 256;

bool comNameExists(const QString &name)
{
    wchar_t target[512];
    return ::QueryDosDeviceW(reinterpret_cast<const wchar_t *>(name.utf16()), target, 512) != 0;
}
} // namespace

QString serialDeviceForPort(int n, const QString & /*deviceFolder*/)
{
    if (n < 1 || n > LastComPort)
        return {};
    return QStringLiteral("COM%1").arg(n);
}

QStringList serialDevices(const QString & /*deviceFolder*/)
{
    QStringList out;
    for (int n = 1; n <= LastComPort; ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        if (comNameExists(name))
            out << name;
    }
    return out;
}

DeviceAccess serialDeviceAccess(const QString &path)
{
    static const QRegularExpression comName(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?(COM\\d{1,3})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(path);
    if (!match.hasMatch())
        return DeviceAccess::Missing;
    // A COM port is opened for exclusive use: "denied" means another program holds it.
    const QString device = QStringLiteral("\\\\.\\") + match.captured(1);
    HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(device.utf16()),
                                  GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return DeviceAccess::Allowed;
    }
    return ::GetLastError() == ERROR_ACCESS_DENIED ? DeviceAccess::NoPermission : DeviceAccess::Missing;
}

} // namespace tz58::platform
