// Parsing the arguments of "tz58-cli download".
#include "download_args.h"

#include "english_texts.h"

namespace tz58::cli
{

namespace
{

// Adds a room unless its name or controller is already there (two links to one controller
// would interleave two downloads on it).
bool addTarget(DownloadArgs &result, const Room &room)
{
    // RoomList::check compares the new room with every room collected so far, so duplicates are
    // caught across --tcp, --serial and --targets alike, and it is always the later occurrence
    // that is refused.
    const RoomListProblem problem = RoomList::check(room, result.targets);
    // A duplicate link gets its own message naming the endpoint's label; every other problem kind
    // is worded by the shared English texts.
    if (problem.kind == RoomListProblem::DuplicateLink) {
        result.error = QStringLiteral("%1 is given twice").arg(room.endpoint.label());
        return false;
    }
    if (problem.kind != RoomListProblem::None) {
        result.error = english::roomListProblemText(problem);
        return false;
    }
    // Only reached when the check found no problem, so targets never holds a room the check would
    // reject against the rooms before it.
    result.targets << room;
    return true;
}

// Reads a whole room file and adds its rooms in file order; the first room refused stops the file
// with the error set, while the rooms added before it stay in targets.
bool addTargetsFile(DownloadArgs &result, const QString &path)
{
    const RoomListRead read = RoomList::readFile(path);
    if (!read.ok()) {
        // The read problem is prefixed with the path, so among several --targets files the message
        // names the one that failed.
        result.error = QStringLiteral("%1: %2").arg(path, english::roomListProblemText(read.problem));
        return false;
    }
    // Without this an empty file would pass unnoticed whenever other controllers are given, since
    // the final check only catches an empty target list.
    if (read.rooms.isEmpty()) {
        result.error = QStringLiteral("%1: no rooms in the file").arg(path);
        return false;
    }
    // Rooms of the file are checked against each other and against every target given earlier on
    // the command line.
    for (const Room &room : read.rooms)
        if (!addTarget(result, room))
            return false;
    return true;
}

// Picks the report format from the file's ending, ignoring case: "run.CSV" is CSV, "run.Json" is
// JSON, "run.txt" is refused.
bool setReport(DownloadArgs &result, const QString &path)
{
    // reportFile is set only after a path is accepted, so a non-empty value here means an earlier
    // --report succeeded.
    if (!result.reportFile.isEmpty()) {
        result.error = QStringLiteral("--report is given twice");
        return false;
    }
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        result.reportFormat = DownloadArgs::ReportFormat::Csv;
    else if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        result.reportFormat = DownloadArgs::ReportFormat::Json;
    else {
        result.error = QStringLiteral("--report takes a file ending in .csv or .json, not \"%1\"").arg(path);
        return false;
    }
    // Stored only once the format is known, so a refused path leaves reportFile empty.
    result.reportFile = path;
    return true;
}

} // namespace

QString downloadHelp()
{
    return QStringLiteral(
        "Usage: tz58-cli download SHOW [--tcp HOST[:PORT]]... [--serial PORT[@BAUD]]...\n"
        "                              [--targets FILE] [--report FILE.csv|FILE.json]\n"
        "\n"
        "Downloads the show file SHOW (.TZ58) into one or more controllers at once, each over its\n"
        "own link: handshake first (a controller that does not answer within 2 s fails), then\n"
        "erase, the image in blocks of 200 bytes and the finish command, as the desktop tool does.\n"
        "\n"
        "  --tcp HOST[:PORT]    a controller reached over Wi-Fi/TCP, e.g. 192.168.1.219 (port 3219\n"
        "                       when none is given) or 192.168.1.219:3220\n"
        "  --serial PORT[@BAUD] a controller on a serial line (8N1, BAUD 115200 when not given).\n"
        "                       PORT is a port number 1..30 or COM1..COM30, numbered as in the\n"
        "                       desktop tool (on Windows port n is COMn; on Linux a link\n"
        "                       ports/COMn beside the program, else the n-th of /dev/ttyS*,\n"
        "                       /dev/ttyUSB*, /dev/ttyACM*), or a device path such as /dev/ttyUSB0.\n"
        "  --targets FILE       the rooms of a venue: a UTF-8 CSV file with the columns name and\n"
        "                       link (HOST[:PORT], PORT[@BAUD] or a device path), such as the\n"
        "                       rooms.csv the desktop tool keeps beside set.ini\n"
        "  --report FILE        write one row per controller (room, link, time, show file, image\n"
        "                       length and CRC-32, result) as CSV or JSON, by FILE's ending\n"
        "\n"
        "Progress goes to standard error: on a terminal one line per controller is redrawn in\n"
        "place; otherwise each line starts with the time, one per controller and step and per 10 %\n"
        "of the image with an estimate of the time left, and a summary line ends the output. Each\n"
        "controller that failed is named with the step where it stopped. The report file is\n"
        "checked before any controller is reached, and one controller given twice (also under\n"
        "another spelling, e.g. localhost and 127.0.0.1, or a port number and its device) is\n"
        "refused. SIGINT (Ctrl+C) or SIGTERM stops the downloads; the report and the summary are\n"
        "still written, with each controller's state: succeeded, failed at ..., stopped at block K\n"
        "of N (or at another step), or not started. Exit status: 0 when every controller\n"
        "succeeded, 1 when one failed or the report cannot be written, 2 for a usage error, 130\n"
        "when stopped by a signal.\n");
}

// Walks the arguments once, left to right; the first problem ends the walk with error set and
// whatever was gathered so far. A -h or --help reached before any error returns at once, ignoring
// the rest.
DownloadArgs parseDownloadArgs(const QStringList &args)
{
    DownloadArgs result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            result.help = true;
            return result;
        }
        // The option name is the text before the first '=', so "--tcp=host:3220" and "--tcp
        // host:3220" both name --tcp; an argument without '=' is its own name.
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        const bool takesValue = name == QLatin1String("--tcp") || name == QLatin1String("--serial") ||
                                name == QLatin1String("--targets") || name == QLatin1String("--report");
        if (takesValue) {
            QString value;
            if (arg.contains(QLatin1Char('='))) {
                // The value is everything after the first '=', so it may itself contain '=':
                // "--report=a=b.csv" gives "a=b.csv", and "--tcp=" gives an empty value for the
                // endpoint parser to judge.
                value = arg.section(QLatin1Char('='), 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with '-', and ++i
                // keeps the loop from reading it again.
                value = args.at(++i);
            } else {
                // Only an option that is the last argument and has no '=' lacks a value.
                result.error = arg + QStringLiteral(" needs a value");
                return result;
            }
            if (name == QLatin1String("--targets")) {
                if (!addTargetsFile(result, value))
                    return result;
                continue;
            }
            if (name == QLatin1String("--report")) {
                if (!setReport(result, value))
                    return result;
                continue;
            }
            const bool tcp = name == QLatin1String("--tcp");
            // The parsed endpoint is empty when the text does not fit the option's form, which the
            // check below turns into an error quoting the value.
            const auto endpoint = tcp ? DownloadEndpoint::tcp(value) : DownloadEndpoint::serial(value);
            if (!endpoint) {
                result.error =
                    tcp ? QStringLiteral("--tcp takes HOST[:PORT], not \"%1\"").arg(value)
                        : QStringLiteral("--serial takes PORT[@BAUD] with PORT 1..30, COM1..COM30 or a "
                                         "device path, not \"%1\"")
                              .arg(value);
                return result;
            }
            // A controller given directly is named by its endpoint's label, so it takes part in
            // the same duplicate check as rooms from a file.
            if (!addTarget(result, Room{endpoint->label(), *endpoint}))
                return result;
            continue;
        }
        // A lone "-" is not an option and falls through to be taken as the show file.
        if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            result.error = QStringLiteral("unknown option ") + arg;
            return result;
        }
        // Every argument that is not an option is the show file; a second one is refused rather
        // than replacing the first.
        if (!result.showFile.isEmpty()) {
            result.error = QStringLiteral("only one show file can be given");
            return result;
        }
        result.showFile = arg;
    }
    // Checked after all arguments, so SHOW may come before or after the options; a missing show
    // file is reported ahead of missing controllers.
    if (result.showFile.isEmpty())
        result.error = QStringLiteral("no show file given");
    else if (result.targets.isEmpty())
        result.error = QStringLiteral("no controller given (--tcp, --serial or --targets)");
    return result;
}

} // namespace tz58::cli
