// Parsing the arguments of "tz58-cli download".
#include "download_args.h"

#include <QSet>
#include <optional>

namespace tz58::cli
{

namespace
{

std::optional<int> numberIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

std::optional<DownloadEndpoint> tcpTarget(const QString &text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    DownloadEndpoint t;
    t.kind = DownloadEndpoint::Kind::Tcp;
    t.host = text.left(colon);
    if (t.host.startsWith(QLatin1Char('[')) && t.host.endsWith(QLatin1Char(']')))
        t.host = t.host.mid(1, t.host.size() - 2);
    const auto port = numberIn(text.mid(colon + 1), 1, 65535);
    if (t.host.isEmpty() || !port)
        return std::nullopt;
    t.port = QString::number(*port);
    return t;
}

std::optional<DownloadEndpoint> serialTarget(const QString &text)
{
    DownloadEndpoint t;
    t.kind = DownloadEndpoint::Kind::Serial;
    QString port = text;
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const auto baud = numberIn(text.mid(at + 1), 1, 4000000);
        if (!baud)
            return std::nullopt;
        t.baud = *baud;
        port = text.left(at);
    }
    if (port.contains(QLatin1Char('/'))) {
        t.devicePath = port;
        return t;
    }
    const auto number = numberIn(port, 1, 30);
    if (!number)
        return std::nullopt;
    t.portNumber = *number;
    return t;
}

} // namespace

QString DownloadEndpoint::label() const
{
    if (kind == Kind::Tcp)
        return QStringLiteral("tcp %1:%2")
            .arg(host.contains(QLatin1Char(':')) ? '[' + host + ']' : host, port);
    return QStringLiteral("serial %1").arg(devicePath.isEmpty() ? QString::number(portNumber) : devicePath);
}

QString downloadHelp()
{
    return QStringLiteral(
        "Usage: tz58-cli download SHOW [--tcp HOST:PORT]... [--serial PORT[@BAUD]]...\n"
        "\n"
        "Downloads the show file SHOW (.TZ58) into one or more controllers at once, each over its\n"
        "own link: handshake first (a controller that does not answer within 2 s fails), then\n"
        "erase, the image in blocks of 200 bytes and the finish command, as the desktop tool does.\n"
        "\n"
        "  --tcp HOST:PORT      a controller reached over Wi-Fi/TCP, e.g. 192.168.1.219:3219\n"
        "  --serial PORT[@BAUD] a controller on a serial line (8N1, BAUD 115200 when not given).\n"
        "                       PORT is a port number 1..30 numbered as in the desktop tool (a\n"
        "                       link ports/COMn beside the program, else the n-th of /dev/ttyS*,\n"
        "                       /dev/ttyUSB*, /dev/ttyACM*), or a device path such as /dev/ttyUSB0.\n"
        "\n"
        "On a terminal one progress line per controller is redrawn in place; otherwise one line is\n"
        "written per controller and step. Each controller that failed is named on standard error with\n"
        "the step where it stopped. Exit status: 0 when every controller succeeded, 1 when one failed,\n"
        "2 for a usage error.\n");
}

DownloadArgs parseDownloadArgs(const QStringList &args)
{
    DownloadArgs result;
    QSet<QString> seen;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args.at(i);
        QString value;
        const bool tcp = arg == QLatin1String("--tcp") || arg.startsWith(QLatin1String("--tcp="));
        const bool serial = arg == QLatin1String("--serial") || arg.startsWith(QLatin1String("--serial="));
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            result.help = true;
            return result;
        }
        if (tcp || serial) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                value = arg.mid(eq + 1);
                arg = arg.left(eq);
            } else if (i + 1 < args.size()) {
                value = args.at(++i);
            } else {
                result.error = arg + QStringLiteral(" needs a value");
                return result;
            }
            const auto target = tcp ? tcpTarget(value) : serialTarget(value);
            if (!target) {
                result.error = tcp ? QStringLiteral("--tcp takes HOST:PORT, not \"%1\"").arg(value)
                                   : QStringLiteral("--serial takes PORT[@BAUD] with PORT 1..30 or a device "
                                                    "path, not \"%1\"")
                                         .arg(value);
                return result;
            }
            // Two links to one controller would interleave two downloads on it.
            const QString key = target->label();
            if (seen.contains(key)) {
                result.error = QStringLiteral("%1 is given twice").arg(target->label());
                return result;
            }
            seen.insert(key);
            result.targets << *target;
            continue;
        }
        if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            result.error = QStringLiteral("unknown option ") + arg;
            return result;
        }
        if (!result.showFile.isEmpty()) {
            result.error = QStringLiteral("only one show file can be given");
            return result;
        }
        result.showFile = arg;
    }
    if (result.showFile.isEmpty())
        result.error = QStringLiteral("no show file given");
    else if (result.targets.isEmpty())
        result.error = QStringLiteral("no controller given (--tcp or --serial)");
    return result;
}

} // namespace tz58::cli
