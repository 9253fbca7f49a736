// Parsing the simulator's command line.
#include "sim_options.h"

#include <QCommandLineParser>

namespace tz58::sim
{

namespace
{

// Accepts the text only when QString::toInt reads all of it as a decimal int and the value lies in
// low..high inclusive. For example, "70000" against 0..65535 parses but fails the range, and "-1"
// fails the low bound of 0.
std::optional<int> boundedNumber(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Takes one byte in hex, with an optional 0x or 0X in front and one or two digits after it. "0x9"
// gives 0x09 and "90" gives 0x90, while "100" parses but fails the size check.
std::optional<quint8> hexCode(QString text)
{
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    // The isEmpty check rejects a bare "0x", which the prefix strip leaves empty.
    if (!ok || text.isEmpty() || text.size() > 2 || value > 0xFF)
        return std::nullopt;
    return static_cast<quint8>(value);
}

} // namespace

// Splits at the last colon, so the port is whatever follows it. Without a colon the whole text is
// the port and the host keeps the TcpAddress default. A bracketed host such as "[::1]:3219" loses
// its brackets and becomes "::1".
std::optional<TcpAddress> parseTcpAddress(const QString &text)
{
    TcpAddress address;
    QString portText = text;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        address.host = text.left(colon);
        if (address.host.startsWith(QLatin1Char('[')) && address.host.endsWith(QLatin1Char(']')))
            address.host = address.host.mid(1, address.host.size() - 2);
        portText = text.mid(colon + 1);
        // Both ":3219" and "[]:3219" end here, since stripping the brackets leaves an empty host.
        if (address.host.isEmpty())
            return std::nullopt;
    }
    // Port 0 passes this check and is handed on to the listener as it stands.
    const auto port = boundedNumber(portText, 0, 65535);
    if (!port)
        return std::nullopt;
    address.port = static_cast<quint16>(*port);
    return address;
}

QString simUsage()
{
    return QStringLiteral(
        "Usage: tz58-sim [--tcp [HOST:]PORT] [--serial PATH [--baud N]] [options]\n"
        "A TZ-58 controller simulator speaking the frame protocol over TCP and/or a serial line.\n"
        "Without --tcp and --serial it listens on TCP 127.0.0.1:3219; port 0 takes a free port.\n"
        "\n"
        "  --tcp [HOST:]PORT     listen for the tool on this address\n"
        "  --serial PATH         answer on this tty or pseudo-terminal (8N1)\n"
        "  --baud N              baud rate of the serial line (default 115200)\n"
        "  --image-out FILE      write each downloaded image to FILE\n"
        "  --dmx-log             print each live frame: time in ms and the channels above 0\n"
        "  --version             print the version and end\n"
        "  --rooms N             N controllers (1..64) on consecutive TCP ports from the --tcp port\n"
        "                        (port 0: the first free run of N ports); each line then starts\n"
        "                        with \"room K: \", and --image-out FILE becomes FILE-K for room K\n"
        "faults:\n"
        "  --no-reply-after N    answer only the first N blocks of each download\n"
        "  --reply-delay MS      wait MS milliseconds before each reply\n"
        "  --garbage N           put N random bytes in front of each reply\n"
        "  --split               write each reply in two pieces\n"
        "  --reply-code HEX      answer everything with this code\n"
        "  --drop-after N        close the line after the N-th block of a download\n"
        "  --false-header        follow each handshake reply with a frame header (AA 55 AA 55 A5\n"
        "                        70 00) that announces 28 KiB which never come\n"
        "  --duplicate-replies   write every reply frame twice in one write\n"
        "  --stray-reply-after N after the reply to the N-th block of each download, write one\n"
        "                        more block reply (AA 55 AA 55 A5 00 06 92 00 00 98) 3 ms later\n"
        "\n"
        "One line per event goes to standard output. SIGINT or SIGTERM end it.\n");
}

SimOptionsResult parseSimOptions(const QStringList &arguments)
{
    SimOptionsResult result;
    QCommandLineParser parser;
    // A single-dash word such as -tcp is read as --tcp rather than as the letters t, c and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption tcp(QStringLiteral("tcp"), {}, QStringLiteral("address"));
    const QCommandLineOption serial(QStringLiteral("serial"), {}, QStringLiteral("path"));
    const QCommandLineOption baud(QStringLiteral("baud"), {}, QStringLiteral("n"));
    const QCommandLineOption imageOut(QStringLiteral("image-out"), {}, QStringLiteral("file"));
    const QCommandLineOption noReplyAfter(QStringLiteral("no-reply-after"), {}, QStringLiteral("n"));
    const QCommandLineOption replyDelay(QStringLiteral("reply-delay"), {}, QStringLiteral("ms"));
    const QCommandLineOption garbage(QStringLiteral("garbage"), {}, QStringLiteral("n"));
    const QCommandLineOption split(QStringLiteral("split"));
    const QCommandLineOption dmxLog(QStringLiteral("dmx-log"));
    const QCommandLineOption replyCode(QStringLiteral("reply-code"), {}, QStringLiteral("hex"));
    const QCommandLineOption dropAfter(QStringLiteral("drop-after"), {}, QStringLiteral("n"));
    const QCommandLineOption falseHeader(QStringLiteral("false-header"));
    const QCommandLineOption duplicateReplies(QStringLiteral("duplicate-replies"));
    const QCommandLineOption strayReplyAfter(QStringLiteral("stray-reply-after"), {}, QStringLiteral("n"));
    const QCommandLineOption rooms(QStringLiteral("rooms"), {}, QStringLiteral("n"));
    parser.addOptions({help, version, tcp, serial, baud, imageOut, dmxLog, noReplyAfter, replyDelay, garbage,
                       split, replyCode, dropAfter, falseHeader, duplicateReplies, strayReplyAfter, rooms});

    // Unknown options and an option missing its value are reported with Qt's own error text.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // Help and then version are honoured before any value is checked, so "--help --baud x" gives
    // the usage and not an error.
    if (parser.isSet(help)) {
        result.help = true;
        return result;
    }
    if (parser.isSet(version)) {
        result.version = true;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return result;
    }
    // values() returns every occurrence of an option, so a repeated option is refused instead of
    // the last one silently winning. The plain flags are not in this list and may repeat.
    for (const auto &option : {tcp, serial, baud, imageOut, noReplyAfter, replyDelay, garbage, replyCode,
                               dropAfter, strayReplyAfter, rooms})
        if (parser.values(option).size() > 1) {
            result.error = QStringLiteral("--%1 given more than once").arg(option.names().first());
            return result;
        }

    SimOptions &o = result.options;
    // Returns true when the option is absent, which leaves the default in target. On a bad value
    // it sets result.error and returns false, so the || chain below stops at the first bad option.
    // For example, "--garbage 70000" gives "--garbage takes a number from 0 to 65536".
    auto number = [&](const QCommandLineOption &option, int high, int &target) {
        if (!parser.isSet(option))
            return true;
        const auto value = boundedNumber(parser.value(option), 0, high);
        if (!value) {
            result.error =
                QStringLiteral("--%1 takes a number from 0 to %2").arg(option.names().first()).arg(high);
            return false;
        }
        target = *value;
        return true;
    };
    // Baud is read into a local so it can be checked for being positive before it is stored. The
    // bound above lets 0 through, and the check below rejects it.
    int baudValue = o.baud;
    // The order of this chain decides which error is reported when several options are wrong.
    if (!number(noReplyAfter, 1 << 20, o.controller.noReplyAfter) ||
        !number(dropAfter, 1 << 20, o.controller.dropAfter) ||
        !number(strayReplyAfter, 1 << 20, o.controller.strayReplyAfter) ||
        !number(replyDelay, 600000, o.line.replyDelayMs) || !number(garbage, 65536, o.line.garbageBytes) ||
        !number(baud, 4000000, baudValue))
        return result;
    // The room count is checked against 1..MaxRooms before its clash with --serial, so "--rooms 0
    // --serial x" reports the range error.
    if (parser.isSet(rooms)) {
        const auto n = boundedNumber(parser.value(rooms), 1, MaxRooms);
        if (!n) {
            result.error = QStringLiteral("--rooms takes a number from 1 to %1").arg(MaxRooms);
            return result;
        }
        o.rooms = *n;
        if (parser.isSet(serial)) {
            result.error = QStringLiteral("--rooms works over TCP only, not with --serial");
            return result;
        }
    }
    // "--baud 0" reaches this point, because number() accepts 0.
    if (baudValue <= 0) {
        result.error = QStringLiteral("--baud takes a positive number");
        return result;
    }
    o.baud = baudValue;
    o.line.split = parser.isSet(split);
    o.line.duplicate = parser.isSet(duplicateReplies);
    o.controller.falseHeader = parser.isSet(falseHeader);
    o.dmxLog = parser.isSet(dmxLog);
    if (parser.isSet(replyCode)) {
        o.controller.replyCode = hexCode(parser.value(replyCode));
        if (!o.controller.replyCode) {
            result.error = QStringLiteral("--reply-code takes one byte in hex, e.g. 90");
            return result;
        }
    }
    // value() gives an empty string for an absent option. An empty imageOut means no image file,
    // and an empty serialPath means no serial line.
    o.imageOut = parser.value(imageOut);
    o.serialPath = parser.value(serial);
    if (parser.isSet(baud) && o.serialPath.isEmpty()) {
        result.error = QStringLiteral("--baud needs --serial");
        return result;
    }
    if (parser.isSet(tcp)) {
        o.tcp = parseTcpAddress(parser.value(tcp));
        if (!o.tcp) {
            result.error = QStringLiteral("--tcp takes [HOST:]PORT with a port from 0 to 65535");
            return result;
        }
    } else if (o.serialPath.isEmpty()) {
        o.tcp = TcpAddress{};
    }
    // On success error is empty and help and version are false.
    return result;
}

} // namespace tz58::sim
