// The composition root.
#include "app/desktop_tool.h"

#include "app/main_window.h"
#include "app/show_autosave.h"
#include "app/tool_parts.h"
#include "app/user_action_watch.h"
#include "common/clock.h"
#include "common/file_io.h"
#include "editor/widgets/program_editor_window.h"
#include "preview/widgets/run_window.h"
#include "settings/recent_files.h"
#include "ui/file_dialog.h"
#include "ui/message_box_dialog.h"
#include "ui/tool_style.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tz58
{

// What only the running program has: the steady clock, message boxes and file dialogs shown
// over the main window, and Qt's translation.
class DesktopTool::DesktopServices
{
public:
    DesktopServices() : fileDialogs(QCoreApplication::applicationDirPath())
    {
        // A write past the file-size limit fails like any other write instead of ending the tool.
        ignoreFileSizeLimitSignal();
        // Qt's own dialogs and buttons in Chinese like the rest of the tool, when the
        // translation is installed (qt6-translations-l10n); otherwise they stay in English.
        if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtTexts);
    }
    ~DesktopServices() { QCoreApplication::removeTranslator(&qtTexts); }

    Environment environment()
    {
        SettingsLocation settings = SettingsLocation::forApplication();
        // Port numbers stand for the devices linked in the ports folders beside the program and
        // beside set.ini.
        SerialPortDirectory ports(settings.portsFolders());
        return Environment{clock, std::move(settings), std::move(ports), messages, fileDialogs};
    }

    // Boxes and dialogs are centred on the main window; closing it for good ends the program.
    void attach(MainWindow &window)
    {
        messages.setOwner(&window);
        fileDialogs.setOwner(&window);
        exitOnQuitRequest(window);
    }

    SteadyClock clock;
    MessageBoxDialog messages;
    FileDialog fileDialogs;
    QTranslator qtTexts;
};

DesktopTool::DesktopTool()
    : desktop_(std::make_unique<DesktopServices>()), environment_(desktop_->environment())
{
}

DesktopTool::DesktopTool(Environment environment) : environment_(std::move(environment)) {}

DesktopTool::~DesktopTool()
{
    scheduler_.stop();
    actionWatch_.reset();
    autosave_.reset();
    window_.reset();
}

MainWindow &DesktopTool::start()
{
    if (window_)
        return *window_;
    useToolStyle();
    window_ = std::make_unique<MainWindow>(ToolParts{environment_.clock, *show_, document_, history_,
                                                     editing_, image_, editor_, environment_.settings, link_,
                                                     download_, preview_, recent_, fileActions_, venue_,
                                                     environment_.messages, environment_.fileDialogs});
    if (desktop_)
        desktop_->attach(*window_);

    // The file dialogs open in the folder used last, in this run and the next; set.ini is read
    // for it when a dialog first opens.
    const QString settingsPath = environment_.settings.settingsPath();
    environment_.fileDialogs.setStartFolderSource([settingsPath] {
        const QString folder = RecentFiles(settingsPath).lastFolder();
        return QFileInfo(folder).isDir() ? folder : QString();
    });
    environment_.fileDialogs.setFolderListener(
        [settingsPath](const QString &folder) { RecentFiles(settingsPath).setLastFolder(folder); });

    autosave_ = std::make_unique<ShowAutosave>(
        *show_, document_, image_, environment_.clock, environment_.settings.folder(),
        ShowAutosave::periodMsFromSettings(settingsPath), [this] { return history_.revision(); });
    window_->setRecoveryPath(autosave_->recoveryPath());
    // Ending through the close sequence leaves nothing to recover.
    QObject::connect(&window_->closeSequence(), &CloseSequence::accepted, autosave_.get(),
                     &ShowAutosave::discard);
    QObject::connect(autosave_.get(), &ShowAutosave::writeFailed, autosave_.get(),
                     [](const QString &message) { qWarning("autosave failed: %s", qPrintable(message)); });
    // A failing autosave is told in the caption and the status bar, never in a box that would
    // stop the user in the middle of an edit.
    QObject::connect(autosave_.get(), &ShowAutosave::failureChanged, window_.get(),
                     &MainWindow::setAutosaveNotice);

    scheduler_.setLinkCycle([this] { link_.Fun_LinkCycle(); });
    scheduler_.setPreviewCycle([this] {
        preview_.Fun_PreviewCycle();
        autosave_->tick();
    });
    scheduler_.start();
    // The history begins with the show as the start-up left it.
    history_.restart();
    actionWatch_ = std::make_unique<UserActionWatch>(history_, *window_);
    window_->show();
    offerRecovery();
    return *window_;
}

void DesktopTool::offerRecovery()
{
    // Only what a copy of the tool that has ended left behind; the files of copies still running
    // are theirs.
    for (const QString &path : autosave_->claimOrphans()) {
        if (!environment_.messages.askYesNo(ShowAutosave::RecoveryQuestion())) {
            autosave_->dropOrphan(path);
            continue;
        }
        if (const QString error = ShowAutosave::restore(path, *show_, image_); !error.isEmpty()) {
            environment_.messages.information(error);
            autosave_->dropOrphan(path);
            continue;
        }
        // The recovered show belongs to no file and is unsaved; its recovery file becomes this
        // copy's and stays until the show is saved or the tool closes. Other files left behind
        // are offered at the next start.
        autosave_->adopt(path);
        window_->setRecoveryPath(autosave_->recoveryPath());
        document_.markReplaced(true);
        window_->CD全局设置_Click();
        break;
    }
    autosave_->releaseOrphans();
}

void DesktopTool::dockRunWindow()
{
    window_->Fun_DockWindow(&window_->runWindow());
}

void DesktopTool::dockEditorWindow()
{
    window_->Fun_DockWindow(&window_->programEditorWindow());
}

void DesktopTool::showMessage(const QString &text)
{
    environment_.messages.information(text);
}

void DesktopTool::showRunDisplay(const RunDisplay &display)
{
    window_->runWindow().showRunDisplay(display);
}

} // namespace tz58
