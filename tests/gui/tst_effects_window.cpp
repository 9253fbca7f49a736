// Tests of the effect window through the desktop tool: opened from the program editor's button
// and from 编辑 → 效果生成…, fixtures ticked and an effect picked with mouse and keys, "生成"
// writes the steps (the strip and the exported JSON show them) as one undo step; a result past
// 200 steps is refused; the preview's frames reach the live preview while it plays.
#include "editor/widgets/program_editor_window.h"
#include "effects/widgets/effects_window.h"
#include "pictures/step_strip.h"
#include "pictures/widgets/step_strip_widget.h"
#include "show/show_history.h"
#include "show/show_json.h"
#include "tool_fixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace tz58;
using namespace tz58::test;

namespace
{

constexpr int Program = 7;

struct Rig {
    Rig()
    {
        window = &tool.startUnlocked();
        tool.scheduler.stop(); // the live frame runs when a test asks for it
        ShowData &show = *tool.show;
        for (int f = 1; f <= 4; ++f) {
            show.FixtureStartAddress[f] = Integer(1 + 3 * (f - 1));
            show.FixtureChannelCount[f] = 3;
            show.ChannelRemark[f][1] = QStringLiteral("r");
            show.ChannelRemark[f][2] = QStringLiteral("g");
            show.ChannelRemark[f][3] = QStringLiteral("b");
        }
        show.FixtureStartAddress[5] = 13;
        show.FixtureChannelCount[5] = 2;
        show.ChannelRemark[5][1] = QStringLiteral("x");
        show.ChannelRemark[5][2] = QStringLiteral("y");
        show.ProgramStepCount[Program] = 2;
        show.StepDuration[Program][1] = 10;
        show.StepDuration[Program][2] = 10;
        window->activateWindow();
        window->Fun_进入程序编辑({QStringLiteral("快拍程序 7"), Program, false});
        QTest::qWait(0);
        history().restart();
    }
    bool ready() const { return QTest::qWaitForWindowActive(window); }

    ShowHistory &history() const { return tool.desktop.history(); }
    QByteArray image() const { return tool.image.Fun_BuildImage(*tool.show).image; }
    ProgramEditorWindow &editor() const { return window->programEditorWindow(); }
    EffectsWindow &effects() const { return window->effectsWindow(); }
    template <typename T> T *inEffects(const QString &name) const { return control<T>(effects(), name); }

    // Input through the window that holds the control, as a user gives it.
    static void click(QWidget *w, QPoint point = {})
    {
        QWidget *top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(top, point.isNull() ? w->rect().center() : point));
    }
    static void key(QWidget *w, int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(w->window()->windowHandle(), Qt::Key(key), modifiers);
    }
    // Clicks row `row` of a list once the list has laid its items out.
    static void clickRow(QListWidget *list, int row)
    {
        if (!QTest::qWaitFor([&] { return list->visualItemRect(list->item(row)).isValid(); }))
            qWarning("the list laid out no items");
        click(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    // Clicks row `row` of a list, then toggles its tick with the space bar.
    static void toggleRow(QListWidget *list, int row)
    {
        clickRow(list, row);
        key(list, Qt::Key_Space);
    }
    // Types a number into a spin box and confirms it with Enter.
    static void typeNumber(QSpinBox *box, int value)
    {
        click(box);
        key(box, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : QString::number(value))
            QTest::keyClick(box->window()->windowHandle(), c.toLatin1());
        key(box, Qt::Key_Return);
    }

    bool openFromEditor() const
    {
        click(control<QPushButton>(editor(), QStringLiteral("Command效果生成")));
        return QTest::qWaitForWindowExposed(&effects());
    }

    QJsonObject exportedProgram() const
    {
        const QJsonDocument json = QJsonDocument::fromJson(ShowJson::exportShow(*tool.show));
        for (const QJsonValue &p : json.object().value(QStringLiteral("programs")).toArray())
            if (p.toObject().value(QStringLiteral("program")).toInt() == Program)
                return p.toObject();
        return {};
    }

    mutable ToolFixture tool;
    MainWindow *window = nullptr;
};

} // namespace

class TestEffectsWindow : public QObject
{
    Q_OBJECT

private slots:
    void generatesARainbowFromTheEditor()
    {
        Rig rig;
        QVERIFY(rig.ready());
        const QByteArray before = rig.image();
        QVERIFY(rig.openFromEditor());
        auto *fixtures = rig.inEffects<QListWidget>(QStringLiteral("List灯具"));
        QCOMPARE(fixtures->count(), 5);
        // The moving head is no part of the rainbow; fixture 4 goes first.
        Rig::toggleRow(fixtures, 4);
        QTRY_COMPARE(fixtures->item(4)->checkState(), Qt::Unchecked);
        Rig::clickRow(fixtures, 3);
        for (int i = 0; i < 3; ++i)
            Rig::click(rig.inEffects<QPushButton>(QStringLiteral("Command上移")));
        QTRY_COMPARE(fixtures->item(0)->data(Qt::UserRole).toInt(), 4);

        auto *effect = rig.inEffects<QComboBox>(QStringLiteral("Combo效果"));
        effect->setFocus();
        Rig::key(effect, Qt::Key_Down); // 彩虹
        QTRY_COMPARE(effect->currentText(), QStringLiteral("彩虹"));
        Rig::typeNumber(rig.inEffects<QSpinBox>(QStringLiteral("Spin每周期步数")), 12);
        Rig::typeNumber(rig.inEffects<QSpinBox>(QStringLiteral("Spin步长")), 3);
        QTRY_COMPARE(rig.inEffects<QLabel>(QStringLiteral("Label步数"))->text(),
                     QStringLiteral("写入程序 7：共 12 步，可用 200 步。"));

        Rig::click(rig.inEffects<QPushButton>(QStringLiteral("Command生成")));
        QTRY_COMPARE(int(rig.tool.show->ProgramStepCount[Program]), 12);
        QVERIFY(rig.tool.messages.shown.isEmpty());

        // The editor stands on the first step written, and its strip shows the rainbow: fixture
        // 4 (first in the room) starts red, fixture 1 a quarter turn behind it.
        QCOMPARE(int(rig.tool.editing.CurrentStep), 1);
        StepStrip probe;
        probe.update(*rig.tool.show, Program);
        QCOMPARE(probe.stepCount(), 12);
        const QImage &strip = rig.editor().stepStrip().image();
        QTRY_COMPARE(strip.width(), probe.width());
        QCOMPARE(strip.pixelColor(probe.cellRect(1, 3).center()), QColor(255, 0, 0));
        QCOMPARE(strip.pixelColor(probe.cellRect(1, 0).center()), QColor(128, 0, 255));

        const QJsonObject program = rig.exportedProgram();
        const QJsonArray steps = program.value(QStringLiteral("steps")).toArray();
        QCOMPARE(steps.size(), 12);
        const QJsonObject first = steps.first().toObject();
        QCOMPARE(first.value(QStringLiteral("duration")).toInt(), 3);
        QCOMPARE(first.value(QStringLiteral("levels")).toObject().value(QStringLiteral("4")).toArray(),
                 (QJsonArray{255, 0, 0}));
        QCOMPARE(first.value(QStringLiteral("fades")).toObject().value(QStringLiteral("4")).toArray(),
                 (QJsonArray{1, 1, 1}));

        // One step of the history: undo gives back the image, redo the rainbow.
        const QByteArray after = rig.image();
        QTRY_COMPARE(rig.history().steps(), 1);
        rig.window->action(QStringLiteral("CD撤销"))->trigger();
        QCOMPARE(rig.image(), before);
        QCOMPARE(int(rig.tool.show->ProgramStepCount[Program]), 2);
        rig.window->action(QStringLiteral("CD重做"))->trigger();
        QCOMPARE(rig.image(), after);
    }

    void refusesPast200Steps()
    {
        Rig rig;
        QVERIFY(rig.ready());
        rig.tool.show->ProgramStepCount[Program] = 190;
        // The menu entry opens the window too.
        rig.window->action(QStringLiteral("CD效果生成"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.effects()));
        const QByteArray before = rig.image();
        auto *placement = rig.inEffects<QComboBox>(QStringLiteral("Combo位置"));
        placement->setFocus();
        Rig::key(placement, Qt::Key_End); // 追加到最后
        QTRY_COMPARE(placement->currentIndex(), 2);
        Rig::typeNumber(rig.inEffects<QSpinBox>(QStringLiteral("Spin每周期步数")), 24);
        QTRY_VERIFY(
            rig.inEffects<QLabel>(QStringLiteral("Label步数"))->text().contains(QStringLiteral("24")));
        Rig::click(rig.inEffects<QPushButton>(QStringLiteral("Command生成")));
        QTRY_COMPARE(rig.tool.messages.shown.size(), 1);
        QCOMPARE(rig.tool.messages.shown.first(),
                 QStringLiteral("效果需要 24 步，程序只剩 10 步可用（最多200步），未写入！"));
        QCOMPARE(rig.image(), before);
    }

    void previewFeedsTheLivePreview()
    {
        Rig rig;
        QVERIFY(rig.ready());
        QVERIFY(rig.openFromEditor());
        const auto live = [&rig](int channel) {
            rig.tool.preview.Fun_PreviewCycle();
            return int(rig.tool.preview.frame().level(channel));
        };
        QCOMPARE(live(1), 0); // the edited step
        auto *effect = rig.inEffects<QComboBox>(QStringLiteral("Combo效果"));
        QCOMPARE(effect->currentText(), QStringLiteral("单色追逐"));
        Rig::click(rig.inEffects<QPushButton>(QStringLiteral("Command播放")));
        QTRY_COMPARE(rig.inEffects<QPushButton>(QStringLiteral("Command播放"))->text(),
                     QStringLiteral("停止"));
        // The chase lights fixtures one after another at half a second a step: the live frame
        // sends what the preview plays, and the swatches show it.
        QTRY_VERIFY_WITH_TIMEOUT(live(1) == 255 || live(4) == 255, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(live(4) == 255, 10000);
        rig.effects().hide();
        QCOMPARE(live(4), 0);
        QCOMPARE(int(rig.tool.show->ProgramStepCount[Program]), 2);
    }
};

QTEST_MAIN(TestEffectsWindow)
#include "tst_effects_window.moc"
