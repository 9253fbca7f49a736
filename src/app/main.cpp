// tz58-config: builds the desktop tool and runs it until the user closes it. "--version" and
// "--help" print their text and end before any window (or display) is needed; a show file or a
// program file named on the command line (a double click on a .TZ58 or .TZ58_CX file) is opened
// once the window is up.
#include "app/desktop_tool.h"
#include "app/main_window.h"
#include "common/version.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char *Usage =
    "Usage: tz58-config [SHOW.TZ58 | PROGRAM.TZ58_CX]\n"
    "\n"
    "Prepares the light show of a TZ-58 room controller and loads it over a serial port\n"
    "or Wi-Fi. SHOW.TZ58, when given, is opened as by 读取电脑文件; PROGRAM.TZ58_CX is read\n"
    "into the program last edited (program 1 at start) as by 读取程序文件.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "Qt's own options (-platform, -style, ...) are taken too.\n";
} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tz58-config %s\n", tz58::VersionText);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tz58-config"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tz58::VersionText));
    // Taken from Qt's list (Qt's options removed, the text as the system gave it, wide on
    // Windows), so that a path with Chinese characters arrives whole.
    QString givenFile;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            givenFile = argument;
            break;
        }
    }
    tz58::DesktopTool tool;
    tool.start();
    if (!givenFile.isEmpty())
        tool.window().openGivenFile(givenFile);
    return QApplication::exec();
}
