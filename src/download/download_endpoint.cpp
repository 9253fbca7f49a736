// Reading and writing the text form of a download endpoint.
#include "download/download_endpoint.h"

#include <QRegularExpression>

namespace tz58
{

namespace
{

std::optional<int> numberIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Gives the number only when toInt reads all of the text and the value lies in low..high
    // inclusive. "", "12a" and out-of-range values give nothing.
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// "COMn" (any case), the name Windows gives port n: the digits after COM, or the text as it is.
QString withoutComPrefix(const QString &port)
{
    // The pattern is anchored at both ends: "com7" gives "7", while "COM" or "COM7x" come back
    // unchanged and then fail as numbers.
    static const QRegularExpression comName(QStringLiteral("^COM(\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(port);
    return match.hasMatch() ? match.captured(1) : port;
}

bool isSerialText(const QString &text)
{
    // Only the part before the first '@' decides. A '/' makes it a path and a whole number (or
    // COMn) a port: "7@9600" and "/dev/ttyUSB0" are serial, while "host:3219" and "7.1" are not.
    const QString port = text.section(QLatin1Char('@'), 0, 0);
    if (port.contains(QLatin1Char('/')))
        return true;
    bool number = false;
    (void)withoutComPrefix(port).toInt(&number);
    return number;
}

} // namespace

std::optional<DownloadEndpoint> DownloadEndpoint::tcp(const QString &text)
{
    DownloadEndpoint t;
    t.kind = Kind::Tcp;
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        // "[v6]" or "[v6]:PORT"
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        // The host is what lies between the brackets. "[::1]:80" gives host "::1" with ":80" left
        // over; "[::1]" leaves nothing, so the default port is taken.
        t.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            // Anything after the bracket other than ":PORT", such as "[::1]80" or "[::1]:", is
            // refused.
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            portText = rest.mid(1);
            if (portText.isEmpty())
                return std::nullopt;
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        // Exactly one colon means HOST:PORT. Two or more, as in "::1", fall to the branch below as
        // a bare IPv6 address.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        t.host = text.left(colon);
        portText = text.mid(colon + 1);
        if (portText.isEmpty())
            return std::nullopt;
    } else {
        // No colon, or a bare IPv6 address: the default port.
        t.host = text;
    }
    // An empty host ("" or ":80") or one holding a blank is refused; no other character is checked
    // here.
    if (t.host.isEmpty() || t.host.contains(QLatin1Char(' ')))
        return std::nullopt;
    if (portText.isEmpty()) {
        t.port = QString::number(DefaultTcpPort);
        return t;
    }
    const auto port = numberIn(portText, 1, 65535);
    if (!port)
        return std::nullopt;
    // The port is stored as the number's own text, so "0080" becomes "80". That keeps the text
    // comparison in sameLine consistent.
    t.port = QString::number(*port);
    return t;
}

std::optional<DownloadEndpoint> DownloadEndpoint::serial(const QString &text)
{
    DownloadEndpoint t;
    t.kind = Kind::Serial;
    QString port = text;
    // The last '@' splits off the baud rate, so a path holding '@' keeps it: "/dev/a@b@9600" gives
    // path "/dev/a@b" and baud 9600. A bad baud refuses the whole text.
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const auto baud = numberIn(text.mid(at + 1), 1, 4000000);
        if (!baud)
            return std::nullopt;
        t.baud = *baud;
        port = text.left(at);
    }
    if (port.contains(QLatin1Char('/'))) {
        // The path is kept as written, with no check that it exists.
        t.devicePath = port;
        return t;
    }
    // Port numbers are 1..30, with or without COM: "COM7" and "7" both give 7, while "31" or
    // "COM0" is refused.
    const auto number = numberIn(withoutComPrefix(port), 1, MaxSerialPort);
    if (!number)
        return std::nullopt;
    t.portNumber = *number;
    return t;
}

std::optional<DownloadEndpoint> DownloadEndpoint::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The text is trimmed first, so "  7 " is port 7. A whole number out of range, such as "31",
    // counts as serial and is refused rather than read as a host name.
    return isSerialText(trimmed) ? serial(trimmed) : tcp(trimmed);
}

QString DownloadEndpoint::text() const
{
    if (kind == Kind::Tcp)
        return (host.contains(QLatin1Char(':')) ? '[' + host + ']' : host) + QLatin1Char(':') + port;
    QString line = devicePath.isEmpty() ? QString::number(portNumber) : devicePath;
    // The baud rate is written only when it is not 115200, so "7" and "7@115200" both come out as
    // "7".
    if (baud != DefaultBaud)
        line += QLatin1Char('@') + QString::number(baud);
    return line;
}

QString DownloadEndpoint::label() const
{
    if (kind == Kind::Tcp)
        return QStringLiteral("tcp ") + text();
    // Unlike text(), the label leaves out the baud rate.
    return QStringLiteral("serial %1").arg(devicePath.isEmpty() ? QString::number(portNumber) : devicePath);
}

bool DownloadEndpoint::sameLine(const DownloadEndpoint &other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Kind::Tcp)
        return host.compare(other.host, Qt::CaseInsensitive) == 0 && port == other.port;
    // A path and a port number never match here, even when they name the same device;
    // ControllerAddress compares devices.
    return portNumber == other.portNumber && devicePath == other.devicePath;
}

} // namespace tz58
