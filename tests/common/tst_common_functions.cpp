// Tests of the common helpers and the hex-text conversions.
#include "common/common_functions.h"
#include "common/hex_text.h"

#include <QTest>

using namespace tz58;

class TestCommonFunctions : public QObject
{
    Q_OBJECT
private slots:
    // The whole pad string repeats and the result is never cut to width. With x, width 3 and pad
    // ab, two pads give ababx, five characters; text already as wide as width or wider comes back
    // unchanged.
    void padLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pads") << "7" << 3 << "0"
                              << "007";
        QTest::newRow("already wide") << "123" << 3 << "0"
                                      << "123";
        QTest::newRow("longer than width") << "12345" << 3 << "0"
                                           << "12345";
        QTest::newRow("multi-char pad repeats") << "x" << 3 << "ab"
                                                << "ababx";
        QTest::newRow("empty text") << "" << 6 << "0"
                                    << "000000";
    }
    void padLeft()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, pad);
        QFETCH(QString, expected);
        QCOMPARE(Fun_PadLeft(text, width, pad), expected);
        // Fun_ZeroPad is compared only on rows padding with "0", where it must agree with
        // Fun_PadLeft.
        if (pad == QLatin1String("0"))
            QCOMPARE(Fun_ZeroPad(text, width), expected);
    }

    // A rejected key returns 0, an accepted one returns itself. Mode 1 passes digits only, mode 2
    // also hex letters in either case, and mode 3 also backspace (8) and enter (13) but still not
    // G.
    void keyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");
        QTest::newRow("digit mode 1") << int('5') << 1 << int('5');
        QTest::newRow("letter mode 1") << int('a') << 1 << 0;
        QTest::newRow("backspace mode 1") << 8 << 1 << 0;
        QTest::newRow("hex lower mode 2") << int('f') << 2 << int('f');
        QTest::newRow("hex upper mode 2") << int('C') << 2 << int('C');
        QTest::newRow("g mode 2") << int('g') << 2 << 0;
        QTest::newRow("enter mode 2") << 13 << 2 << 0;
        QTest::newRow("backspace mode 3") << 8 << 3 << 8;
        QTest::newRow("enter mode 3") << 13 << 3 << 13;
        QTest::newRow("G mode 3") << int('G') << 3 << 0;
        QTest::newRow("9 mode 3") << int('9') << 3 << int('9');
    }
    void keyFilter()
    {
        QFETCH(int, key);
        QFETCH(int, mode);
        QFETCH(int, expected);
        QCOMPARE(Fun_KeyFilter(key, mode), expected);
    }

    // bytesToHex writes upper case, and with true puts a space after every byte, the last
    // included. hexToBytes skips blanks and takes lower case. Empty text gives an empty array that
    // still has a value, while an odd digit count or a non-hex character gives none.
    void hexText()
    {
        QCOMPARE(bytesToHex(QByteArray::fromHex("aa55f400")), QStringLiteral("AA55F400"));
        QCOMPARE(bytesToHex(QByteArray::fromHex("0a0b"), true), QStringLiteral("0A 0B "));
        QCOMPARE(hexToBytes(QStringLiteral("AA 55 a5")).value(), QByteArray::fromHex("aa55a5"));
        QCOMPARE(hexToBytes(QString()).value(), QByteArray());
        QVERIFY(!hexToBytes(QStringLiteral("ABC")).has_value());
        QVERIFY(!hexToBytes(QStringLiteral("GG")).has_value());
        QCOMPARE(hexRemoveBlanks(QStringLiteral(" 90 00 ")), QStringLiteral("9000"));
    }
};

QTEST_APPLESS_MAIN(TestCommonFunctions)
#include "tst_common_functions.moc"
