// What the serial connect dialog shows and does, without its widgets: the port list (each port
// number with the device it stands for), the baud list, the fields' texts from set.ini at load,
// storing a picked port at once, and the connect itself.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tz58
{

class LinkManager;
class SerialPort;

class SerialConnectModel
{
public:
    struct PortChoice {
        QString number; // what the field shows and set.ini stores, e.g. "7"
        QString device; // the device the number stands for, e.g. "/dev/ttyUSB0"
        bool operator==(const PortChoice &) const = default;
    };
    struct Fields {
        QList<PortChoice> ports;
        QString portText;
        QString baudText;
    };

    static QString PortKey() { return QStringLiteral("串口"); }
    static QString BaudKey() { return QStringLiteral("波特率"); }
    static QString DefaultBaud() { return QStringLiteral("9600"); }
    // The baud list, in its order.
    static QStringList baudRates();

    // The port and the manager must outlive the model.
    SerialConnectModel(QString settingsPath, SerialPort &port, LinkManager &manager);

    // The dialog's load: the ports that can be opened now (each opened and closed once), the
    // port field's text from "串口" whatever the list found, the baud field's text from
    // "波特率" or "9600" when that is empty. The manager's reconnect takes the port text too.
    Fields load();
    // The device a port field's text stands for, empty when there is none.
    QString deviceFor(const QString &portText) const;
    // The line under the fields that names that device and whether the user may open it, e.g.
    // "串口7：/dev/pts/3（可以打开）".
    QString deviceText(const QString &portText) const;
    // A port picked from the list: stored in set.ini at once, before any connect.
    void portPicked(const QString &portText);
    // The serial connect with the fields' texts. False (and nothing started) when either text
    // is not a number.
    bool Command串口连接_Click(const QString &portText, const QString &baudText);

private:
    QString settingsPath_;
    SerialPort &port_;
    LinkManager &manager_;
};

} // namespace tz58
