// The composition root of the desktop tool: it owns the show, the editing state, the settings
// location, the controller link with its download, the scheduler and the main window, and hands
// references down. Nothing else in the tool holds process-wide state.
#include "common/clock.h"
#include "common/file_io.h"
#include "editor/editor_state.h"
#include "link/link.h"
#include "link/show_download.h"
#include "shell/file_dialog.h"
#include "shell/main_window.h"
#include "shell/message_box_dialog.h"
#include "shell/scheduler.h"
#include "shell/settings_location.h"
#include "show/device_image.h"
#include "show/show_data.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

using namespace tz58;

int main(int argc, char *argv[])
{
    ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tz58-config"));
    // Qt's own dialogs and buttons in Chinese like the rest of the tool, when the translation
    // is installed (qt6-translations-l10n); otherwise they stay in English.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    SteadyClock clock;
    const auto show = std::make_unique<ShowData>();
    EditingContext editing;
    DeviceImage image;
    EditorState editor;
    const SettingsLocation settings = SettingsLocation::forApplication();
    // Port numbers stand for the devices linked in the ports folders beside the program and
    // beside set.ini.
    Link link(clock, SerialPortDirectory(settings.portsFolders()));
    ShowDownload download(link.protocol(), clock);
    Scheduler scheduler(clock);
    scheduler.setLinkCycle([&link] { link.Fun_LinkCycle(); });
    MessageBoxDialog messages;
    FileDialog fileDialogs(QCoreApplication::applicationDirPath());

    MainWindow window(
        ToolParts{clock, *show, editing, image, editor, settings, link, download, messages, fileDialogs});
    messages.setOwner(&window);
    fileDialogs.setOwner(&window);
    exitOnQuitRequest(window);
    // The preview cycle queues its frames on the link, which the link cycle then sends.
    scheduler.setPreviewCycle([&window] { window.Fun_PreviewCycle(); });

    scheduler.start();
    window.show();
    return QApplication::exec();
}
