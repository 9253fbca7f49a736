// Tests of the number-box rules: key events as character codes, the key classes, reading a box's
// text as a number, rounding, and the wheel step.
#include "editor/number_box_rules.h"

#include <QTest>

using namespace tz58;

// Qt Test runs each private slot as a test; each slot ending in _data fills a table whose rows its
// namesake slot reads back with QFETCH by column name.
class TestNumberBoxRules : public QObject
{
    Q_OBJECT
private slots:
    void characterCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << "7" << int('7');
        QTest::newRow("c") << int(Qt::Key_C) << 0 << "c" << int('c');
        // Ctrl+C yields KeyCtrlC rather than the control character its event text holds.
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03" << KeyCtrlC;
        // With empty text Ctrl+V still yields KeyCtrlV, so the code is taken from the key and
        // modifiers, not only from the text.
        QTest::newRow("Ctrl+V without text") << int(Qt::Key_V) << int(Qt::ControlModifier) << "" << KeyCtrlV;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "" << KeyBackspace;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << KeyEnter;
        // Delete, the arrows and Tab give 0, whether their event text is empty or holds a control
        // character.
        QTest::newRow("Delete types nothing") << int(Qt::Key_Delete) << 0 << "\x7f" << 0;
        QTest::newRow("arrow types nothing") << int(Qt::Key_Left) << 0 << "" << 0;
        QTest::newRow("Tab types nothing") << int(Qt::Key_Tab) << 0 << "\t" << 0;
        QTest::newRow("comma") << int(Qt::Key_Comma) << 0 << "," << KeyComma;
        // With key 0 the code is the Unicode value of the text's character, here 0x4E2D.
        QTest::newRow("Chinese") << 0 << 0 << "中" << 0x4E2D;
    }
    void characterCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, code);
        // Modifiers are kept as an int in the table and turned back into Qt::KeyboardModifiers
        // here.
        QCOMPARE(keyCharacterCode(key, Qt::KeyboardModifiers(modifiers), text), code);
    }

    void keyClasses_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<NumberBoxKey>("kind");
        QTest::newRow("0") << int('0') << NumberBoxKey::Accept;
        QTest::newRow("9") << int('9') << NumberBoxKey::Accept;
        // Copy and paste take the letter in either case or its Ctrl form; every other code here,
        // even Backspace and Enter, is discarded.
        QTest::newRow("c") << int('c') << NumberBoxKey::Copy;
        QTest::newRow("C") << int('C') << NumberBoxKey::Copy;
        QTest::newRow("Ctrl+C") << KeyCtrlC << NumberBoxKey::Copy;
        QTest::newRow("v") << int('v') << NumberBoxKey::Paste;
        QTest::newRow("V") << int('V') << NumberBoxKey::Paste;
        QTest::newRow("Ctrl+V") << KeyCtrlV << NumberBoxKey::Paste;
        QTest::newRow("Backspace") << KeyBackspace << NumberBoxKey::Discard;
        QTest::newRow("Enter") << KeyEnter << NumberBoxKey::Discard;
        QTest::newRow("point") << int('.') << NumberBoxKey::Discard;
        QTest::newRow("x") << int('x') << NumberBoxKey::Discard;
    }
    void keyClasses()
    {
        QFETCH(int, code);
        QFETCH(NumberBoxKey, kind);
        QCOMPARE(classifyNumberBoxKey(code), kind);
    }

    // A typed digit gives the number the box then shows and stores, or is discarded.
    void typedDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("digit");
        QTest::addColumn<QString>("result"); // empty: discarded
        // Position is the caret index and selected the count of characters selected from it, which
        // the digit replaces; the result must stay within the 255 passed below.
        QTest::newRow("over a selected 0") << "0" << 0 << 1 << "2"
                                           << "2";
        QTest::newRow("before a 0") << "0" << 0 << 0 << "2"
                                    << "20";
        // Typing 7 after 0 gives 07, shown as 7: a leading zero is dropped, as with 00 becoming 0
        // below.
        QTest::newRow("after a 0") << "0" << 1 << 0 << "7"
                                   << "7";
        QTest::newRow("to 255") << "25" << 2 << 0 << "5"
                                << "255";
        // 25 with 6 appended is 256, above 255, so the key is discarded; 2250 from a fourth digit
        // is refused the same way.
        QTest::newRow("to 256") << "25" << 2 << 0 << "6"
                                << "";
        QTest::newRow("a fourth digit") << "250" << 0 << 0 << "2"
                                        << "";
        QTest::newRow("into the middle") << "15" << 1 << 0 << "0"
                                         << "105";
        // Selecting 55 from index 1 of 255 and typing 0 leaves 2 and 0, giving 20.
        QTest::newRow("over part") << "255" << 1 << 2 << "0"
                                   << "20";
        QTest::newRow("into an empty box") << "" << 0 << 0 << "9"
                                           << "9";
        QTest::newRow("0 into 0") << "0" << 1 << 0 << "0"
                                  << "0";
        // Text that is no number, a caret past the end and a non-digit all give no result.
        QTest::newRow("beside no number") << "a" << 1 << 0 << "1"
                                          << "";
        QTest::newRow("not a digit") << "1" << 1 << 0 << "x"
                                     << "";
        QTest::newRow("position beyond") << "1" << 2 << 0 << "1"
                                         << "";
    }
    void typedDigits()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, selected);
        QFETCH(QString, digit);
        QFETCH(QString, result);
        // digit.at(0) passes the single typed character with 255 as the top; value_or maps a
        // discarded key to the table's empty result.
        QCOMPARE(typedDigitText(text, position, selected, digit.at(0), 255).value_or(QString()), result);
    }

    void numbersInRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result"); // -1: not stored
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("255") << "255" << 255;
        QTest::newRow("256") << "256" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blanks") << " 12 " << 12;
        QTest::newRow("leading zeros") << "007" << 7;
        // Halves round to the even neighbour: 2.5 to 2, 3.5 to 4.
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        // 255.4 is refused although it would round to 255: the bound holds for the value before
        // rounding.
        QTest::newRow("255.4 is beyond 255") << "255.4" << -1;
        QTest::newRow("negative") << "-1" << -1;
        // -0 is taken as 0, while inf, nan and trailing letters are refused.
        QTest::newRow("minus zero") << "-0" << 0;
        QTest::newRow("letters") << "12a" << -1;
        QTest::newRow("infinity") << "inf" << -1;
        QTest::newRow("nan") << "nan" << -1;
    }
    void numbersInRange()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        const auto n = boxNumberInRange(text, 0, 255);
        // A -1 row expects no value; otherwise the value itself is compared.
        QCOMPARE(n.has_value(), result >= 0);
        if (n)
            QCOMPARE(*n, result);
    }

    void clipboardNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result"); // -1: the clipboard keeps its value
        // Clipboard numbers have no 0 to 255 bound: 300 passes, and the limit is 32767, the
        // largest std::int16_t.
        QTest::newRow("77") << "77" << 77;
        QTest::newRow("300") << "300" << 300;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("too big for a cell") << "99999" << -1;
        QTest::newRow("32767") << "32767" << 32767;
    }
    void clipboardNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        const auto n = boxNumberForClipboard(text);
        QCOMPARE(n.has_value(), result >= 0);
        if (n)
            QCOMPARE(int(*n), result);
    }

    void wheelSteps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result"); // empty: no change
        // Steps are one within 1 to 250; at either end, or with no number after trimming, the
        // result is empty.
        QTest::newRow("up") << "10" << true << "11";
        QTest::newRow("down") << "10" << false << "9";
        QTest::newRow("up at the top") << "250" << true << "";
        QTest::newRow("down at the bottom") << "1" << false << "";
        QTest::newRow("up from empty") << "" << true << "";
        QTest::newRow("down from empty") << "" << false << "";
        QTest::newRow("up from no number") << "x" << true << "";
        QTest::newRow("up from blanks") << "  " << true << "";
        QTest::newRow("blanks around a number") << " 7 " << true << "8";
        // A number above the top is not refused: stepping down from 300 gives 299.
        QTest::newRow("beyond the top goes down") << "300" << false << "299";
    }
    void wheelSteps()
    {
        QFETCH(QString, text);
        QFETCH(bool, up);
        QFETCH(QString, result);
        const auto next = wheelStepText(text, up, 1, 250);
        QCOMPARE(next.value_or(QString()), result);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include builds the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestNumberBoxRules)
#include "tst_number_box_rules.moc"
