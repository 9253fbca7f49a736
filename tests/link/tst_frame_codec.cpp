// Tests of the frame format: the bytes of every command the tool sends, the checksum and the
// queue item text.
#include "common/hex_text.h"
#include "link/command_queue.h"
#include "link/frame_codec.h"

#include <QTest>

using namespace tz58;

// Each row pairs command text with its whole frame: header AA55AA55A5, a two-byte length counting
// payload plus four, the payload, then a two-byte sum of the length and payload bytes; for F4 the
// length is 0005 and 00+05+F4 gives 00F9.
class TestFrameCodec : public QObject
{
    Q_OBJECT
private slots:
    void framesOfTheCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("F4 restart") << "F4" << QByteArray::fromHex("AA55AA55A50005F400F9");
        // Blanks after the digits are ignored, so this row expects the same frame as the row
        // above.
        QTest::newRow("F4 with trailing blanks") << "F4  " << QByteArray::fromHex("AA55AA55A50005F400F9");
        QTest::newRow("90 00 erase") << "90 00" << QByteArray::fromHex("AA55AA55A5000690000096");
        QTest::newRow("98 end") << "98 " << QByteArray::fromHex("AA55AA55A5000598009D");
        // The handshake payload is three equal bytes: length 0007, sum 07+60+60+60 = 0127.
        QTest::newRow("handshake") << handshakeCommand() << QByteArray::fromHex("AA55AA55A500076060600127");
        QByteArray live = QByteArray::fromHex("AA55AA55A5020551");
        live += QByteArray(512, '\0');
        live += QByteArray::fromHex("0058");
        // 1024 zero digits make 512 level bytes, so the length is 513+4 = 0205 and the sum
        // 02+05+51 = 58.
        QTest::newRow("51 with 512 zero levels") << "51" + QString(1024, QLatin1Char('0')) << live;
    }
    void framesOfTheCommands()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, frame);
        const QByteArray built = Fun_BuildFrame(hexToBytes(command).value());
        // Spaced hex text makes a failing row print readable byte lists.
        QCOMPARE(built.toHex(' '), frame.toHex(' '));
    }

    void liveFrameIs522BytesEndingIn0058()
    {
        const QByteArray frame = Fun_BuildFrame(QByteArray(1, '\x51') + QByteArray(512, '\0'));
        // 5 header, 2 length, 513 payload and 2 sum bytes.
        QCOMPARE(frame.size(), 522);
        QCOMPARE(frame.right(2), QByteArray::fromHex("0058"));
    }

    void checksum_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint16>("sum");
        QTest::newRow("empty") << QByteArray() << quint16(0x0000);
        QTest::newRow("one byte") << QByteArray::fromHex("0A") << quint16(0x000A);
        QTest::newRow("length and code") << QByteArray::fromHex("0005F4") << quint16(0x00F9);
        // 300 bytes of FF sum to 76500, which wraps once past 65535.
        QTest::newRow("wraps modulo 65536") << QByteArray(300, '\xFF') << quint16(0x2AD4);
    }
    void checksum()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint16, sum);
        QCOMPARE(Fun_FrameChecksum(bytes), sum);
    }

    void payloadSizeLimits()
    {
        QVERIFY(Fun_BuildFrame(QByteArray()).isEmpty());
        const QByteArray largest = Fun_BuildFrame(QByteArray(MaxPayloadSize, '\x92'));
        QCOMPARE(largest.size(), MaxPayloadSize + FrameOverhead);
        // The length counts payload plus four, so the largest payload fills it to FFFF.
        QCOMPARE(largest.mid(5, 2), QByteArray::fromHex("FFFF"));
        QVERIFY(Fun_BuildFrame(QByteArray(MaxPayloadSize + 1, '\x92')).isEmpty());
    }

    void queueItemText_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("item");
        // An item is the hex digit count as six decimal digits in angle brackets, then the digits;
        // 513 bytes give 001026.
        QTest::newRow("F4") << QByteArray::fromHex("F4") << "<000002>F4";
        QTest::newRow("90 00") << QByteArray::fromHex("9000") << "<000004>9000";
        QTest::newRow("live frame") << QByteArray(1, '\x51') + QByteArray(512, '\x0A')
                                    << "<001026>51" + QString(512, QLatin1Char('#')).replace("#", "0A");
    }
    void queueItemText()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, item);
        QCOMPARE(CommandQueue::itemText(payload), item);
        CommandQueue queue;
        queue.push(QByteArray::fromHex("F4"));
        queue.push(payload);
        // The queue text joins the items in push order with no separator.
        QCOMPARE(queue.text(), "<000002>F4" + item);
    }
};

QTEST_APPLESS_MAIN(TestFrameCodec)
#include "tst_frame_codec.moc"
