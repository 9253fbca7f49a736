// tz58-config: builds the desktop tool and runs it until the user closes it. "--version" prints
// the version and ends before any window (or display) is needed.
#include "app/desktop_tool.h"
#include "common/version.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tz58-config %s\n", tz58::VersionText);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tz58-config"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tz58::VersionText));
    tz58::DesktopTool tool;
    tool.start();
    return QApplication::exec();
}
