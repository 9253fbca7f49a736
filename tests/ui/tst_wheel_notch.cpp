// Tests of which wheel turns count as one notch and of which key presses count as typing.
#include "ui/typing_key.h"
#include "ui/wheel_notch.h"

#include <QTest>

using namespace tz58;

// Registering the enum lets WheelNotch serve as a QTest data column and as a QCOMPARE operand.
Q_DECLARE_METATYPE(tz58::WheelNotch)

class TestWheelNotch : public QObject
{
    Q_OBJECT
private slots:
    // Only a delta of exactly 120 or -120 is a notch, with positive meaning Up. Multiples such as
    // 240, fine steps such as 60 and zero all give None.
    void notches_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("held");
        QTest::addColumn<WheelNotch>("notch");
        QTest::newRow("down") << -120 << false << WheelNotch::Down;
        QTest::newRow("up") << 120 << false << WheelNotch::Up;
        QTest::newRow("two notches") << 240 << false << WheelNotch::None;
        QTest::newRow("two notches down") << -240 << false << WheelNotch::None;
        QTest::newRow("fine scroll") << 60 << false << WheelNotch::None;
        // With a key held, even a single clean notch gives None.
        QTest::newRow("key held") << 120 << true << WheelNotch::None;
        QTest::newRow("key held down") << -120 << true << WheelNotch::None;
        QTest::newRow("nothing") << 0 << false << WheelNotch::None;
    }
    void notches()
    {
        QFETCH(int, delta);
        QFETCH(bool, held);
        QFETCH(WheelNotch, notch);
        QCOMPARE(wheelNotch(delta, held), notch);
    }

    // The text of a key press counts as typing, and so do Backspace, Delete and Enter; navigation
    // keys and Tab do not.
    void typingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typing");
        QTest::newRow("digit") << int(Qt::Key_5) << "5" << true;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << true;
        // With key code 0, the typed character alone makes a Chinese input count as typing.
        QTest::newRow("chinese") << 0 << QStringLiteral("关") << true;
        QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
        // Delete brings no text and is still typing.
        QTest::newRow("delete") << int(Qt::Key_Delete) << "" << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << "" << false;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << "" << false;
        // Tab brings text, "\t", and is still not typing.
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

QTEST_GUILESS_MAIN(TestWheelNotch)
#include "tst_wheel_notch.moc"
