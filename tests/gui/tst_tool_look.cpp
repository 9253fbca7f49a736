// Tests of the tool's look on every system: the colours the windows give their buttons are
// drawn, not only set (the selected scene in green), whatever style the system would pick.
#include "scenes/widgets/scene_window.h"
#include "tool_fixture.h"

#include <QPushButton>
#include <algorithm>

using namespace tz58;
using namespace tz58::test;

namespace
{

// How many pixels of the button's face are clearly green (a style shades the face it is given,
// Fusion lightens it towards the top, so the selection colour itself is not what reaches the
// screen).
int greenPixels(QPushButton &button)
{
    const QImage face = button.grab().toImage();
    int count = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QColor pixel = face.pixelColor(x, y);
            count += pixel.green() - std::max(pixel.red(), pixel.blue()) >= 32 ? 1 : 0;
        }
    return count;
}

} // namespace

class TestToolLook : public QObject
{
    Q_OBJECT
private slots:
    void theSelectedSceneIsDrawnGreen()
    {
        ToolFixture tool;
        // 直接测试=47 opens the menus without a controller.
        tool.writeSettings(QStringLiteral("版本=20160427\r\n直接测试=47\r\n"));
        MainWindow &window = tool.start();
        tool.action(QStringLiteral("CD场景编辑"))->trigger();
        SceneWindow &scenes = window.sceneWindow();
        QCOMPARE(window.dockedWindow(), &scenes);
        QPushButton *selected = scenes.sceneButton(1);
        QPushButton *other = scenes.sceneButton(2);
        QVERIFY(selected->isVisible() && other->isVisible());
        QCOMPARE(selected->palette().color(QPalette::Button), SceneWindow::selectionColour());
        // Most of the face is green; the other buttons have none of it.
        const int facePixels = selected->width() * selected->height();
        const int green = greenPixels(*selected);
        QVERIFY2(green > facePixels / 2,
                 qPrintable(QStringLiteral("%1 of %2 pixels green").arg(green).arg(facePixels)));
        QCOMPARE(greenPixels(*other), 0);
    }
};

QTEST_MAIN(TestToolLook)
#include "tst_tool_look.moc"
