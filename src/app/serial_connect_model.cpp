// The connect dialogs' logic.
#include "app/serial_connect_model.h"

#include "link/link_manager.h"
#include "link/serial_port.h"
#include "settings/settings_file.h"

namespace tz58
{

QStringList SerialConnectModel::baudRates()
{
    // The order here is the order the baud list shows.
    return {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
            QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("115200")};
}

SerialConnectModel::SerialConnectModel(QString settingsPath, SerialPort &port, LinkManager &manager)
    : settingsPath_(std::move(settingsPath)), port_(port), manager_(manager)
{
}

SerialConnectModel::Fields SerialConnectModel::load()
{
    Fields fields;
    // Each number found by Fun_ListPorts() is paired with its device through deviceFor().
    for (const QString &number : port_.Fun_ListPorts())
        fields.ports.append({number, deviceFor(number)});
    fields.portText = Fun_ReadSetting(settingsPath_, PortKey());
    fields.baudText = Fun_ReadSetting(settingsPath_, BaudKey());
    // A missing or empty "波特率" setting falls back to DefaultBaud(), "9600".
    if (fields.baudText.isEmpty())
        fields.baudText = DefaultBaud();
    // The manager gets the saved text, not a listed port, so a port absent right now is still what
    // it uses.
    manager_.setSerialPortText(fields.portText);
    return fields;
}

QString SerialConnectModel::deviceFor(const QString &portText) const
{
    bool ok = false;
    // The text is trimmed, so " 7 " counts as 7. Text that is not a number, or a number outside
    // FirstPortNumber to LastPortNumber, gives an empty device.
    const int number = portText.trimmed().toInt(&ok);
    if (!ok || number < SerialPort::FirstPortNumber || number > SerialPort::LastPortNumber)
        return {};
    return port_.directory().devicePath(number);
}

QString SerialConnectModel::deviceText(const QString &portText) const
{
    const QString device = deviceFor(portText);
    if (device.isEmpty())
        return QStringLiteral("串口%1没有对应的设备").arg(portText);
    const QString named = QStringLiteral("串口%1：%2").arg(portText, device);
    // Allowed and NoPermission return their own suffixes. Missing, and any other value, falls
    // through to "设备不存在".
    switch (deviceAccess(device)) {
    case DeviceAccess::Allowed:
        return named + QStringLiteral("（可以打开）");
    case DeviceAccess::NoPermission:
        return named + QStringLiteral("（没有权限打开，请把当前用户加入 dialout 组）");
    case DeviceAccess::Missing:
        break;
    }
    return named + QStringLiteral("（设备不存在）");
}

void SerialConnectModel::portPicked(const QString &portText)
{
    // The pick is written to the settings file first, then passed to the manager.
    Fun_WriteSetting(settingsPath_, PortKey(), portText);
    manager_.setSerialPortText(portText);
}

bool SerialConnectModel::Command串口连接_Click(const QString &portText, const QString &baudText)
{
    return manager_.startSerialConnect(portText, baudText);
}

} // namespace tz58
