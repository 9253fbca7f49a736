// Entry point of the desktop tool: builds the application's objects and shows the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("MDIForm主窗体"));
    window.setWindowTitle(QStringLiteral("[未连接]TZ-58S A10"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
