// Tests of the mouse-wheel hook on plain boxes: one notch with no key or button held reaches
// the owner, who steps the box that WheelTarget names (here with the editor's step rule), and
// every wheel event is swallowed.
#include "editor/editor_state.h"
#include "editor/number_box_rules.h"
#include "ui/wheel_hook.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <array>

using namespace tz58;

namespace
{

// A box that counts the wheel events that reach it.
class CountingBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Counts the wheel events that reach the box's own handler: it stays 0 on a hooked box and
    // reaches 1 on an unhooked one.
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        // Passes the event on, so apart from the count the box handles the wheel as a plain line
        // edit would.
        QLineEdit::wheelEvent(event);
    }
};

// Twenty value boxes and a duration box, hooked the way the editor hooks its own.
struct Rig {
    Rig()
    {
        // Index 0 is never hooked, so index i is the value box that a wheelTarget of i names.
        for (int i = 1; i <= 20; ++i)
            hook.Fun_HookWheel(&values[size_t(i)]);
        hook.Fun_HookWheel(&duration);
    }
    // The hook calls this for each notch it accepts. It steps the box that wheelTarget names, not
    // the box that got the wheel, and keeps the text when wheelStepText yields nothing.
    void step(bool up)
    {
        notches << up;
        const bool isDuration = wheelTarget == WheelTargetDuration;
        QLineEdit &box = isDuration ? static_cast<QLineEdit &>(duration) : values[size_t(wheelTarget)];
        // The tests expect 1 to 250 for the duration and 0 to 255 for value boxes, so "0" stepped
        // down stays "0".
        if (const auto text = wheelStepText(box.text(), up, isDuration ? 1 : 0, isDuration ? 250 : 255))
            box.setText(*text);
    }
    void wheel(QWidget &box, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier,
               Qt::MouseButtons buttons = Qt::NoButton, QPoint angle = {})
    {
        // The angle delta is vertical (0, delta) unless an angle is given. sendEvent delivers it
        // at once, so the hook's effect is visible when wheel returns.
        QWheelEvent event(QPointF(2, 2), box.mapToGlobal(QPointF(2, 2)), QPoint(),
                          angle.isNull() ? QPoint(0, delta) : angle, buttons, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &event);
    }

    Long wheelTarget = 1;
    QList<bool> notches;
    std::array<CountingBox, 21> values;
    CountingBox duration;
    // Declared after the boxes, so it is built after them and destroyed before them, and its
    // callback never outlives the Rig it points into.
    WheelHook hook{[this](bool up) { step(up); }};
};

} // namespace

class TestWheelHook : public QObject
{
    Q_OBJECT
private slots:
    void notchStepsTheTargetBox_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("after");
        const int duration = int(WheelTargetDuration);
        QTest::newRow("value down") << 5 << "100" << -120 << "99";
        QTest::newRow("value up") << 5 << "100" << 120 << "101";
        QTest::newRow("value at 0") << 5 << "0" << -120 << "0";
        QTest::newRow("value at 255") << 20 << "255" << 120 << "255";
        QTest::newRow("duration at 1") << duration << "1" << -120 << "1";
        QTest::newRow("duration at 250") << duration << "250" << 120 << "250";
        QTest::newRow("duration up") << duration << "30" << 120 << "31";
        // Only one whole notch of 120 steps: 240 and -60 both leave "100".
        QTest::newRow("two notches") << 5 << "100" << 240 << "100";
        QTest::newRow("half a notch") << 5 << "100" << -60 << "100";
    }
    void notchStepsTheTargetBox()
    {
        QFETCH(int, target);
        QFETCH(QString, text);
        QFETCH(int, delta);
        QFETCH(QString, after);
        Rig rig;
        rig.wheelTarget = target;
        QLineEdit &box = target == WheelTargetDuration ? static_cast<QLineEdit &>(rig.duration)
                                                       : rig.values[size_t(target)];
        box.setText(text);
        rig.wheel(box, delta);
        QCOMPARE(box.text(), after);
    }

    void stepActsOnTheTargetWhicheverBoxGotTheWheel()
    {
        Rig rig;
        rig.values[1].setText(QStringLiteral("10"));
        rig.values[3].setText(QStringLiteral("10"));
        rig.wheelTarget = 3;
        // The wheel goes to box 1 while the target is 3, so only box 3 moves, from "10" to "11".
        rig.wheel(rig.values[1], 120);
        QCOMPARE(rig.values[1].text(), QStringLiteral("10"));
        QCOMPARE(rig.values[3].text(), QStringLiteral("11"));
    }

    void heldKeyOrButtonDoesNothingAndEveryWheelIsSwallowed()
    {
        Rig rig;
        rig.wheelTarget = 2;
        CountingBox &box = rig.values[2];
        box.setText(QStringLiteral("50"));
        rig.wheel(box, 120, Qt::ControlModifier);
        rig.wheel(box, -120, Qt::ShiftModifier);
        rig.wheel(box, 120, Qt::NoModifier, Qt::LeftButton);
        // A non-null angle replaces the delta, so this is a sideways notch of (120, 0), which must
        // not step.
        rig.wheel(box, 0, Qt::NoModifier, Qt::NoButton, QPoint(120, 0));
        QVERIFY(rig.notches.isEmpty());
        QCOMPARE(box.text(), QStringLiteral("50"));
        rig.wheel(box, -120);
        QCOMPARE(rig.notches, QList<bool>{false});
        QCOMPARE(box.text(), QStringLiteral("49"));
        // None of the five events reached the box, including the one that stepped it.
        QCOMPARE(box.wheels, 0);
    }

    void unhookedBoxesAreLeftAlone()
    {
        Rig rig;
        CountingBox other;
        other.setText(QStringLiteral("5"));
        rig.wheel(other, 120);
        // Without the hook, the box's own handler sees the event and no step is made.
        QCOMPARE(other.wheels, 1);
        QVERIFY(rig.notches.isEmpty());
    }
};

QTEST_MAIN(TestWheelHook)
#include "tst_wheel_hook.moc"
