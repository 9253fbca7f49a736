// Tests of the wheel step rule and of which key presses count as typing.
#include "shell/typing_key.h"
#include "shell/wheel_step.h"

#include <QTest>

using namespace tz58;

// Registering WheelNotch as a metatype lets it be used as a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(tz58::WheelNotch)

class TestWheelStep : public QObject
{
    Q_OBJECT
private slots:
    // Only a single notch of exactly 120 units, with no key held, gives Down (negative) or Up
    // (positive). Two notches at once (240), a fine-scroll delta (60) and no movement (0) all give
    // None.
    void notches_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("held");
        QTest::addColumn<WheelNotch>("notch");
        QTest::newRow("down") << -120 << false << WheelNotch::Down;
        QTest::newRow("up") << 120 << false << WheelNotch::Up;
        QTest::newRow("two notches") << 240 << false << WheelNotch::None;
        QTest::newRow("fine scroll") << 60 << false << WheelNotch::None;
        // A held key cancels even a full notch.
        QTest::newRow("key held") << 120 << true << WheelNotch::None;
        QTest::newRow("nothing") << 0 << false << WheelNotch::None;
    }
    void notches()
    {
        QFETCH(int, delta);
        QFETCH(bool, held);
        QFETCH(WheelNotch, notch);
        QCOMPARE(wheelNotch(delta, held), notch);
    }

    // The target picks the range a step must stay inside. Target 100, the duration box, stays
    // within 1..250, and target 1 stays within 0..255. A null result marks rows where
    // Fun_WheelStep returns no value, which leaves the text unchanged.
    void steps_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<WheelNotch>("notch");
        QTest::addColumn<QString>("result"); // null: unchanged
        const int duration = 100; // the WheelTarget of the duration box
        QTest::newRow("value down") << 3 << "10" << WheelNotch::Down << "9";
        QTest::newRow("value up") << 20 << "10" << WheelNotch::Up << "11";
        QTest::newRow("value at 0") << 1 << "0" << WheelNotch::Down << QString();
        QTest::newRow("value at 255") << 1 << "255" << WheelNotch::Up << QString();
        QTest::newRow("value 1 down") << 1 << "1" << WheelNotch::Down << "0";
        QTest::newRow("value 254 up") << 1 << "254" << WheelNotch::Up << "255";
        QTest::newRow("duration at 1") << duration << "1" << WheelNotch::Down << QString();
        QTest::newRow("duration 2 down") << duration << "2" << WheelNotch::Down << "1";
        QTest::newRow("duration at 250") << duration << "250" << WheelNotch::Up << QString();
        QTest::newRow("duration 249 up") << duration << "249" << WheelNotch::Up << "250";
        // 255 is a valid value for target 1 but lies above the duration's ceiling of 250, so a
        // duration of 255 does not step at all.
        QTest::newRow("duration above 255 limit differs") << duration << "255" << WheelNotch::Up << QString();
        // Text that is not a number, and empty text, never step.
        QTest::newRow("not a number") << 1 << "abc" << WheelNotch::Up << QString();
        QTest::newRow("empty") << 1 << "" << WheelNotch::Down << QString();
        QTest::newRow("no notch") << 1 << "10" << WheelNotch::None << QString();
    }
    void steps()
    {
        QFETCH(int, target);
        QFETCH(QString, text);
        QFETCH(WheelNotch, notch);
        QFETCH(QString, result);
        const std::optional<QString> stepped = Fun_WheelStep(target, text, notch);
        // The has_value check comes first so that *stepped is only compared when a value exists.
        QCOMPARE(stepped.has_value(), !result.isNull());
        if (stepped)
            QCOMPARE(*stepped, result);
    }

    void typingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typing");
        QTest::newRow("digit") << int(Qt::Key_5) << "5" << true;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << true;
        // Key code 0 carrying a CJK character still counts as typing.
        QTest::newRow("chinese") << 0 << QStringLiteral("关") << true;
        QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
        // Delete counts as typing even though it carries no text. Tab does not count, even though
        // it carries text.
        QTest::newRow("delete") << int(Qt::Key_Delete) << "" << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << "" << false;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << "" << false;
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << false;
    }
    void typingKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, typing);
        QCOMPARE(isTypingKey(key, text), typing);
    }
};

// QTEST_GUILESS_MAIN provides a core application without widgets.
QTEST_GUILESS_MAIN(TestWheelStep)
#include "tst_wheel_step.moc"
