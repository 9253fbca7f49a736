// tz58-config: builds the desktop tool and runs it until the user closes it.
#include "app/desktop_tool.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tz58-config"));
    tz58::DesktopTool tool;
    tool.start();
    return QApplication::exec();
}
