// Tests of the guide in the running tool: F1 (a key event through the main window, as a user
// presses it) opens the guide at the section about the window in front, turns an open guide to
// another window's section, works from the DMX monitor, and the guide's pictures load from the
// program's resources.
#include "app/dock_area_widget.h"
#include "app/help_sections.h"
#include "app/help_window.h"
#include "editor/widgets/program_editor_window.h"
#include "pictures/widgets/dmx_monitor_window.h"
#include "tool_fixture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWindow>

using namespace tz58;
using namespace tz58::test;

Q_DECLARE_METATYPE(tz58::HelpSection)

namespace
{

// How a test brings a window to the front before F1.
enum class Front { AtStart, Scenes, Editor, Run, Venue, PatchOverview };

struct Rig {
    Rig()
    {
        window = &tool.startUnlocked();
        window->activateWindow();
    }
    bool ready() const { return QTest::qWaitForWindowActive(window); }
    QWindow *handle() const { return window->windowHandle(); }
    QPoint at(QWidget *w) const
    {
        window->dockArea().ensureWidgetVisible(w);
        return w->mapTo(window, w->rect().center());
    }
    // Brings `front` to the front as a user does: menu entries, a right press on a program
    // button, the editor's 运行.
    void bringToFront(Front front) const
    {
        switch (front) {
        case Front::AtStart:
            break;
        case Front::Scenes:
            tool.action(QStringLiteral("CD场景编辑"))->trigger();
            break;
        case Front::Editor:
        case Front::Run: {
            tool.action(QStringLiteral("CD场景编辑"))->trigger();
            const QPoint place = at(window->sceneWindow().programButton({SceneButtonArray::NoBassSwitch, 1}));
            QTest::mousePress(handle(), Qt::RightButton, {}, place);
            QTest::mouseRelease(handle(), Qt::RightButton, {}, place);
            if (front == Front::Run) {
                // A program runs once it has a step.
                for (const char16_t *name : {u"Command加一步", u"Command运行"})
                    QTest::mouseClick(
                        handle(), Qt::LeftButton, {},
                        at(control<QPushButton>(window->programEditorWindow(), QString::fromUtf16(name))));
            }
            break;
        }
        case Front::Venue:
            tool.action(QStringLiteral("CD场馆"))->trigger();
            break;
        case Front::PatchOverview:
            tool.action(QStringLiteral("CD配接总览"))->trigger();
            break;
        }
    }
    HelpWindow *help() const { return window->findChild<HelpWindow *>(QStringLiteral("Form使用说明")); }
    QTextBrowser *text() const
    {
        return help() ? control<QTextBrowser>(*help(), QStringLiteral("Text使用说明")) : nullptr;
    }

    mutable ToolFixture tool;
    MainWindow *window = nullptr;
};

// The block that holds the anchor, or an invalid block.
QTextBlock anchorBlock(const QTextDocument &document, const QString &anchor)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(anchor))
                return block;
    return {};
}

// Whether the guide shows `section` from its heading: the heading at the top of the view, or,
// for a section too near the end to reach the top, in view with the text scrolled to its end.
bool showsSection(QTextBrowser &text, HelpSection section)
{
    const QTextBlock heading = anchorBlock(*text.document(), helpAnchor(section));
    if (!heading.isValid() || heading.text() != helpHeading(section))
        return false;
    QTextCursor cursor(heading);
    const QRect place = text.cursorRect(cursor);
    const QScrollBar *bar = text.verticalScrollBar();
    if (bar->value() < bar->maximum())
        return place.top() >= 0 && place.top() < 30;
    return place.top() >= 0 && place.bottom() < text.viewport()->height();
}

} // namespace

class TestHelpGuide : public QObject
{
    Q_OBJECT
private slots:
    void f1OpensTheSectionOfTheWindowInFront_data()
    {
        QTest::addColumn<Front>("front");
        QTest::addColumn<QString>("docked");
        QTest::addColumn<HelpSection>("section");
        QTest::newRow("global settings")
            << Front::AtStart << QStringLiteral("Form全局设置") << HelpSection::GlobalSettings;
        QTest::newRow("scenes") << Front::Scenes << QStringLiteral("Form场景选择") << HelpSection::Scenes;
        QTest::newRow("program editor")
            << Front::Editor << QStringLiteral("Form程序调试") << HelpSection::Patch;
        QTest::newRow("run window") << Front::Run << QStringLiteral("Form演示DMX512") << HelpSection::Run;
        QTest::newRow("venue") << Front::Venue << QStringLiteral("Form场馆") << HelpSection::Venue;
        QTest::newRow("patch overview")
            << Front::PatchOverview << QStringLiteral("Form配接总览") << HelpSection::PatchOverview;
    }
    void f1OpensTheSectionOfTheWindowInFront()
    {
        QFETCH(Front, front);
        QFETCH(QString, docked);
        QFETCH(HelpSection, section);
        Rig rig;
        QVERIFY(rig.ready());
        rig.bringToFront(front);
        QTRY_COMPARE(rig.window->dockedWindow()->objectName(), docked);
        QVERIFY(!rig.help()); // made when first opened
        QTest::keyClick(rig.handle(), Qt::Key_F1);
        QVERIFY(rig.help());
        QTRY_VERIFY(rig.help()->isVisible());
        QTRY_VERIFY2(showsSection(*rig.text(), section), qPrintable(helpHeading(section)));
    }

    // An open guide turns to the section of the window the user has gone to since.
    void f1AgainTurnsTheOpenGuide()
    {
        Rig rig;
        QVERIFY(rig.ready());
        rig.bringToFront(Front::Scenes);
        QTest::keyClick(rig.handle(), Qt::Key_F1);
        QTRY_VERIFY(rig.help() && rig.help()->isVisible());
        QTRY_VERIFY(showsSection(*rig.text(), HelpSection::Scenes));
        // The guide has the keyboard now; the user goes back to the main window.
        QTRY_COMPARE(QApplication::activeWindow(), rig.help());
        rig.window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), rig.window);
        rig.bringToFront(Front::PatchOverview);
        QTest::keyClick(rig.handle(), Qt::Key_F1);
        QTRY_VERIFY(showsSection(*rig.text(), HelpSection::PatchOverview));
        QVERIFY(!showsSection(*rig.text(), HelpSection::Scenes));
    }

    // The DMX monitor is a tool window of its own; F1 there opens its section, not that of the
    // window docked behind it.
    void f1InTheDmxMonitor()
    {
        Rig rig;
        QVERIFY(rig.ready());
        rig.bringToFront(Front::Scenes);
        rig.tool.action(QStringLiteral("CDDMX监视"))->trigger();
        DmxMonitorWindow &monitor = rig.window->dmxMonitorWindow();
        QVERIFY(monitor.isVisible());
        monitor.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &monitor);
        QTest::keyClick(monitor.windowHandle(), Qt::Key_F1);
        QTRY_VERIFY(rig.help() && rig.help()->isVisible());
        QTRY_VERIFY(showsSection(*rig.text(), HelpSection::DmxMonitor));
    }

    // The pictures are resources of the program: the guide's text browser finds every one.
    void picturesLoadInTheGuide()
    {
        Rig rig;
        QVERIFY(rig.ready());
        QTest::keyClick(rig.handle(), Qt::Key_F1);
        QTRY_VERIFY(rig.help() && rig.help()->isVisible());
        QTextBrowser &text = *rig.text();
        const QString html = text.toHtml();
        int pictures = 0;
        for (const QRegularExpressionMatch &match :
             QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(html)) {
            // The browser hands the document the picture's file contents.
            const QVariant data = text.loadResource(QTextDocument::ImageResource, QUrl(match.captured(1)));
            QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(match.captured(1)));
            ++pictures;
        }
        QVERIFY(pictures >= 5);
    }
};

QTEST_MAIN(TestHelpGuide)
#include "tst_help_guide.moc"
