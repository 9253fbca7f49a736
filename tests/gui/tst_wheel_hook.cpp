// Tests of the mouse-wheel hook on plain boxes: one notch with no key or button held steps the
// box that WheelTarget names within its limits, and every wheel event is swallowed.
#include "editor/editor_state.h"
#include "shell/wheel_hook_widget.h"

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
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        QLineEdit::wheelEvent(event);
    }
};

struct Rig {
    Rig()
        : hook(state, [this](int target) -> QLineEdit * {
              if (target == WheelTargetDuration)
                  return &duration;
              return target >= 1 && target <= 20 ? &values[size_t(target)] : nullptr;
          })
    {
        for (int i = 1; i <= 20; ++i)
            hook.Fun_HookWheel(&values[size_t(i)]);
        hook.Fun_HookWheel(&duration);
    }
    void wheel(QLineEdit &box, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier,
               Qt::MouseButtons buttons = Qt::NoButton, QPoint angle = {})
    {
        QWheelEvent event(QPointF(2, 2), box.mapToGlobal(QPointF(2, 2)), QPoint(),
                          angle.isNull() ? QPoint(0, delta) : angle, buttons, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &event);
    }

    EditorState state;
    std::array<CountingBox, 21> values;
    CountingBox duration;
    WheelHook hook;
};

} // namespace

class TestWheelHook : public QObject
{
    Q_OBJECT
private slots:
    void hookingSetsTheTargetToTheFirstBox()
    {
        Rig rig;
        rig.state.WheelTarget = 7;
        rig.hook.Fun_HookWheel(&rig.values[3]);
        QCOMPARE(rig.state.WheelTarget, 1);
    }

    void notchStepsTheTargetBox_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("after");
        QTest::newRow("value down") << 5 << "100" << -120 << "99";
        QTest::newRow("value up") << 5 << "100" << 120 << "101";
        QTest::newRow("value at 0") << 5 << "0" << -120 << "0";
        QTest::newRow("value at 255") << 20 << "255" << 120 << "255";
        QTest::newRow("duration at 1") << int(WheelTargetDuration) << "1" << -120 << "1";
        QTest::newRow("duration at 250") << int(WheelTargetDuration) << "250" << 120 << "250";
        QTest::newRow("duration up") << int(WheelTargetDuration) << "30" << 120 << "31";
        QTest::newRow("two notches") << 5 << "100" << 240 << "100";
        QTest::newRow("not a number") << 5 << "x" << 120 << "x";
    }
    void notchStepsTheTargetBox()
    {
        QFETCH(int, target);
        QFETCH(QString, text);
        QFETCH(int, delta);
        QFETCH(QString, after);
        Rig rig;
        rig.state.WheelTarget = Integer(target);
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
        rig.state.WheelTarget = 3;
        rig.wheel(rig.values[1], 120);
        QCOMPARE(rig.values[1].text(), QStringLiteral("10"));
        QCOMPARE(rig.values[3].text(), QStringLiteral("11"));
    }

    void heldKeyOrButtonDoesNothingAndEveryWheelIsSwallowed()
    {
        Rig rig;
        rig.state.WheelTarget = 2;
        CountingBox &box = rig.values[2];
        box.setText(QStringLiteral("50"));
        rig.wheel(box, 120, Qt::ControlModifier);
        rig.wheel(box, -120, Qt::ShiftModifier);
        rig.wheel(box, 120, Qt::NoModifier, Qt::LeftButton);
        rig.wheel(box, 0, Qt::NoModifier, Qt::NoButton, QPoint(120, 0));
        QCOMPARE(box.text(), QStringLiteral("50"));
        rig.wheel(box, -120);
        QCOMPARE(box.text(), QStringLiteral("49"));
        QCOMPARE(box.wheels, 0);
    }

    void unhookedBoxesAreLeftAlone()
    {
        Rig rig;
        CountingBox other;
        other.setText(QStringLiteral("5"));
        rig.wheel(other, 120);
        QCOMPARE(other.wheels, 1);
        QCOMPARE(other.text(), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestWheelHook)
#include "tst_wheel_hook.moc"
