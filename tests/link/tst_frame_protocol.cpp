// Tests of the frame protocol of one link: queueing and sending, clearing the link, the
// receive parser and the dispatch of replies.
#include "../support/fake_transport.h"
#include "common/clock.h"
#include "common/hex_text.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"

#include <QSignalSpy>
#include <QTest>

using namespace tz58;
using tz58::test::FakeTransport;

namespace
{

// Shorthand for a whole frame around a payload, for replies fed in and sends expected.
QByteArray frameOf(const QByteArray &payload)
{
    return Fun_BuildFrame(payload);
}

// Collects every reply as "code:data".
struct ReplyLog {
    // Registers at Download order, which runs ahead of the handshake orders, and logs code and
    // data hex text as in 90:1234.
    explicit ReplyLog(FrameProtocol &protocol)
    {
        protocol.addReplyHandler(ReplyOrder::Download, [this](const QString &code, const QString &data) {
            replies << code + ':' + data;
        });
    }
    QStringList replies;
};

// Delivers the stream in chunks of `chunk` bytes, then empty deliveries until no frame is left.
QStringList parseInChunks(const QByteArray &stream, qsizetype chunk)
{
    ManualClock clock;
    FrameProtocol protocol(clock);
    ReplyLog log(protocol);
    for (qsizetype at = 0; at < stream.size(); at += chunk)
        protocol.receiveBytes(stream.mid(at, chunk));
    // Starting from -1 forces at least one empty delivery; the loop stops at the first delivery
    // that adds no reply, so a frame still left in the buffer is reached whatever the chunk size.
    for (qsizetype before = -1; before != log.replies.size();) {
        before = log.replies.size();
        protocol.receiveBytes({});
    }
    return log.replies;
}

} // namespace

class TestFrameProtocol : public QObject
{
    Q_OBJECT
private slots:
    // --- queue and send path ---

    void commandsLeaveOnePerCycleInOrder()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        FakeTransport transport;
        protocol.setTransport(&transport);
        QSignalSpy sent(&protocol, &FrameProtocol::frameSent);

        QVERIFY(protocol.Fun_QueueCommand(QStringLiteral("F4  ")));
        QVERIFY(protocol.Fun_QueueCommand(QStringLiteral("90 00")));
        // The queue text holds both items in order, with the blanks of the first command gone;
        // nothing has reached the transport yet.
        QCOMPARE(protocol.SendQueue(), QStringLiteral("<000002>F4<000004>9000"));
        QVERIFY(transport.frames.isEmpty());

        // Each cycle takes exactly one item from the front.
        protocol.Fun_SendNext();
        QCOMPARE(transport.frames, QByteArrayList{QByteArray::fromHex("AA55AA55A50005F400F9")});
        QCOMPARE(protocol.SendQueue(), QStringLiteral("<000004>9000"));
        protocol.Fun_SendNext();
        QCOMPARE(transport.frames.size(), 2);
        QCOMPARE(transport.frames[1], QByteArray::fromHex("AA55AA55A5000690000096"));
        // With the queue empty the cycle sends nothing and emits no frameSent, so two frames give
        // two signals.
        protocol.Fun_SendNext();
        QCOMPARE(transport.frames.size(), 2);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!protocol.SendBusy());
    }

    void malformedCommandsAreRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
        // Blanks are skipped before digits are counted, so 9 00 has three digits and is refused.
        QTest::newRow("odd digit count") << "9 00";
        QTest::newRow("not hex") << "9G";
        // One byte past MaxPayloadSize, at two hex digits a byte.
        QTest::newRow("too long for one frame")
            << QString(qsizetype(MaxPayloadSize + 1) * 2, QLatin1Char('0'));
    }
    void malformedCommandsAreRefused()
    {
        QFETCH(QString, command);
        ManualClock clock;
        FrameProtocol protocol(clock);
        QVERIFY(!protocol.Fun_QueueCommand(command));
        // A refused command leaves nothing in the queue.
        QVERIFY(protocol.queue().isEmpty());
    }

    void transportStillWritingHoldsTheQueue()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        FakeTransport transport;
        // A busy transport makes each cycle keep the front item; it leaves on the first cycle
        // after ready turns true.
        transport.ready = false;
        protocol.setTransport(&transport);
        protocol.Fun_QueueCommand(QStringLiteral("F4"));
        protocol.Fun_SendNext();
        protocol.Fun_SendNext();
        QVERIFY(transport.frames.isEmpty());
        QCOMPARE(protocol.queue().size(), 1u);
        transport.ready = true;
        protocol.Fun_SendNext();
        QCOMPARE(transport.frames.size(), 1);
    }

    void withoutTransportFramesAreDropped()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        QSignalSpy sent(&protocol, &FrameProtocol::frameSent);
        protocol.Fun_QueueCommand(QStringLiteral("F4"));
        protocol.Fun_SendNext();
        // Without a transport the cycle still takes the item off the queue but emits no frameSent,
        // and Fun_LinkSend emits none either.
        QVERIFY(protocol.queue().isEmpty());
        QCOMPARE(sent.size(), 0);
        protocol.Fun_LinkSend(QByteArray::fromHex("AA55AA55A50005F400F9"));
        QCOMPARE(sent.size(), 0);
    }

    void linkSendHandsTheFrameToTheTransport()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        FakeTransport transport;
        protocol.setTransport(&transport);
        protocol.Fun_LinkSend(Fun_BuildFrame(QByteArray::fromHex("98")));
        QCOMPARE(transport.frames, QByteArrayList{QByteArray::fromHex("AA55AA55A5000598009D")});
    }

    void waitingLiveFrameIsReplacedByTheNewerOne()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        FakeTransport transport;
        protocol.setTransport(&transport);
        const QString levelsA = "51" + QString(1024, QLatin1Char('1'));
        const QString levelsB = "51" + QString(1024, QLatin1Char('2'));
        const QString levelsC = "51" + QString(1024, QLatin1Char('3'));

        // A new 51 command replaces a 51 still waiting, in its place at the front: the queue holds
        // two items, B goes out first and A never does.
        protocol.Fun_QueueCommand(levelsA);
        protocol.Fun_QueueCommand(QStringLiteral("F4"));
        protocol.Fun_QueueCommand(levelsB);
        QCOMPARE(protocol.queue().size(), 2u);

        protocol.Fun_SendNext();
        QCOMPARE(transport.frames.last(), Fun_BuildFrame(hexToBytes(levelsB).value()));
        // Once a live frame has left, the next one is queued behind what waits.
        protocol.Fun_QueueCommand(levelsC);
        // F4 leaves first, then C.
        protocol.Fun_SendNext();
        protocol.Fun_SendNext();
        QCOMPARE(transport.frames.size(), 3);
        QCOMPARE(transport.frames[1], QByteArray::fromHex("AA55AA55A50005F400F9"));
        QCOMPARE(transport.frames[2], Fun_BuildFrame(hexToBytes(levelsC).value()));
    }

    void pacedCommandGoesAheadOfTheQueueWhenTheTransportIsFree_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("clearing");
        QTest::addColumn<bool>("sentAtOnce");
        // Only a ready transport with no clear running sends the paced command at once; otherwise
        // it waits in the paced slot.
        QTest::newRow("free transport") << true << false << true;
        QTest::newRow("transport still writing") << false << false << false;
        QTest::newRow("link being cleared") << true << true << false;
    }
    void pacedCommandGoesAheadOfTheQueueWhenTheTransportIsFree()
    {
        QFETCH(bool, ready);
        QFETCH(bool, clearing);
        QFETCH(bool, sentAtOnce);
        ManualClock clock;
        FrameProtocol protocol(clock);
        FakeTransport transport;
        transport.ready = ready;
        protocol.setTransport(&transport);
        QVERIFY(protocol.Fun_QueueCommand(QStringLiteral("51 01")));
        // The clear starts after 51 01 is queued, so it covers that item too.
        if (clearing)
            protocol.Fun_ClearLink();
        QVERIFY(protocol.sendPaced(QStringLiteral("92 AABB")));
        QCOMPARE(transport.frames.size(), sentAtOnce ? 1 : 0);
        QCOMPARE(protocol.hasPaced(), !sentAtOnce);
        if (sentAtOnce) {
            QCOMPARE(transport.frames.first(), frameOf(QByteArray::fromHex("92AABB")));
            return;
        }
        transport.ready = true;
        // One past the clear wait, so in the clearing row the clear has run its full time when the
        // cycle comes.
        clock.advance(FrameProtocol::ClearLinkMs + 1);
        protocol.Fun_SendNext();
        if (clearing) {
            // The clear empties everything, the paced command with it.
            QVERIFY(transport.frames.isEmpty());
            QVERIFY(!protocol.hasPaced());
            return;
        }
        // The next send takes the paced command before the queue.
        QCOMPARE(transport.frames, QByteArrayList{frameOf(QByteArray::fromHex("92AABB"))});
        protocol.Fun_SendNext();
        // The queued item follows on the next cycle.
        QCOMPARE(transport.frames.last(), frameOf(QByteArray::fromHex("5101")));
    }

    void pacedCommandWaitingIsNeverReplaced()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        FakeTransport transport;
        transport.ready = false;
        protocol.setTransport(&transport);
        QVERIFY(protocol.sendPaced(QStringLiteral("92 01")));
        // A second paced command is refused while one waits, and is not kept for later.
        QVERIFY(!protocol.sendPaced(QStringLiteral("92 02")));
        transport.ready = true;
        protocol.Fun_SendNext();
        QCOMPARE(transport.frames, QByteArrayList{frameOf(QByteArray::fromHex("9201"))});
        // With the slot free and the transport ready, the paced command goes out at once.
        QVERIFY(protocol.sendPaced(QStringLiteral("92 02")));
        QCOMPARE(transport.frames.last(), frameOf(QByteArray::fromHex("9202")));
    }

    // A handler learns that it runs inside a delivery, and deliveryHandled() follows once, after
    // the last frame of it.
    void deliveryHandledFollowsEveryFrameOfADelivery()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        QStringList events;
        protocol.addReplyHandler(ReplyOrder::Download, [&](const QString &code, const QString &) {
            events << code + (protocol.handlingDelivery() ? QStringLiteral(" in") : QStringLiteral(" out"));
        });
        QObject::connect(&protocol, &FrameProtocol::deliveryHandled,
                         [&] { events << QStringLiteral("end"); });
        // Two frames in one delivery, then a delivery without a frame: deliveryHandled follows
        // each delivery, even the empty one, while a reply dispatched directly sees
        // handlingDelivery false and brings no end.
        protocol.receiveBytes(frameOf(QByteArray::fromHex("92")) + frameOf(QByteArray::fromHex("92")));
        protocol.receiveBytes(QByteArray::fromHex("0102"));
        protocol.Fun_DispatchReply(QStringLiteral("90"), {});
        QCOMPARE(events, (QStringList{"92 in", "92 in", "end", "end", "90 out"}));
        QVERIFY(!protocol.handlingDelivery());
    }

    void droppingACodeLeavesTheOtherCommands()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        FakeTransport transport;
        transport.ready = false;
        protocol.setTransport(&transport);
        for (const char *command : {"90 00", "51 01", "92 01", "98", "92 02"})
            QVERIFY(protocol.Fun_QueueCommand(QString::fromLatin1(command)));
        QVERIFY(protocol.sendPaced(QStringLiteral("92 03")));
        // Drops both queued 92 commands and the waiting paced 92 03; the other three keep their
        // order.
        protocol.dropQueuedWithCode(WriteBlockCode);
        QVERIFY(!protocol.hasPaced());
        QCOMPARE(protocol.SendQueue(), QStringLiteral("<000004>9000<000004>5101<000002>98"));
        // One hex digit is malformed, so this is refused though the paced slot is free.
        QVERIFY(!protocol.sendPaced(QStringLiteral("9")));
    }

    void queueStaysBoundedWhileNothingIsSent()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        const QString live = "51" + QString(1024, QLatin1Char('0'));
        // Each live command replaces the waiting one, so 5000 of them leave one item.
        for (int i = 0; i < 5000; ++i)
            QVERIFY(protocol.Fun_QueueCommand(live));
        QCOMPARE(protocol.queue().size(), 1u);

        int accepted = 0;
        // At Capacity items further commands are refused; the live item holds one slot, so
        // Capacity - 1 F4 commands fit.
        for (int i = 0; i < 1000; ++i)
            accepted += protocol.Fun_QueueCommand(QStringLiteral("F4")) ? 1 : 0;
        QCOMPARE(protocol.queue().size(), CommandQueue::Capacity);
        QCOMPARE(accepted, int(CommandQueue::Capacity) - 1);
        // A full queue still takes the newest live levels in place of the waiting ones.
        QVERIFY(protocol.Fun_QueueCommand("51" + QString(1024, QLatin1Char('F'))));
        // The new levels took the old live item's place at the front.
        QVERIFY(protocol.SendQueue().startsWith("<001026>51FF"));
    }

    // --- clearing the link ---

    void clearLinkHoldsSendingForMoreThan100Ms()
    {
        ManualClock clock(5000);
        FrameProtocol protocol(clock);
        FakeTransport transport;
        protocol.setTransport(&transport);
        ReplyLog log(protocol);
        QSignalSpy cleared(&protocol, &FrameProtocol::linkCleared);

        protocol.Fun_QueueCommand(QStringLiteral("F4"));
        protocol.Fun_ClearLink();
        // From the clear on, the link counts as busy and cycles send nothing.
        QVERIFY(protocol.SendBusy());

        clock.advance(50);
        protocol.Fun_SendNext();
        QVERIFY(transport.frames.isEmpty());
        // Replies still come in while the link is being cleared.
        protocol.receiveBytes({});
        protocol.receiveBytes(frameOf(QByteArray::fromHex("9012")));
        QCOMPARE(log.replies, QStringList{"90:12"});
        // A partial header left in the receive buffer, to show the end of the clear empties it.
        protocol.receiveBytes(QByteArray::fromHex("AA55"));

        clock.advance(50); // exactly 100 ms: not yet
        protocol.poll();
        protocol.Fun_SendNext();
        QVERIFY(transport.frames.isEmpty());
        QCOMPARE(cleared.size(), 0);
        QVERIFY(!protocol.queue().isEmpty());

        // 101 ms after the clear the poll finishes it: linkCleared fires once and the queue, the
        // waiting F4 and the receive buffer are emptied.
        clock.advance(1);
        protocol.poll();
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!protocol.SendBusy());
        QVERIFY(protocol.queue().isEmpty());
        QVERIFY(protocol.ReceiveBuffer().isEmpty());
        protocol.Fun_SendNext();
        QVERIFY(transport.frames.isEmpty());

        // After the clear, commands flow as usual and later polls emit no further linkCleared.
        protocol.Fun_QueueCommand(QStringLiteral("98"));
        protocol.Fun_SendNext();
        QCOMPARE(transport.frames.size(), 1);
        protocol.poll();
        QCOMPARE(cleared.size(), 1);
    }

    void secondClearStartsTheWaitAgain()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        QSignalSpy cleared(&protocol, &FrameProtocol::linkCleared);
        protocol.Fun_ClearLink();
        clock.advance(60);
        // A clear during a clear restarts the wait from this moment.
        protocol.Fun_ClearLink();
        protocol.Fun_QueueCommand(QStringLiteral("F4"));
        // At 120 ms, only 60 after the second clear, the wait still runs.
        clock.advance(60);
        protocol.poll();
        QCOMPARE(cleared.size(), 0);
        // Now 101 ms after the second clear; the F4 queued during the clear goes with everything
        // else.
        clock.advance(41);
        protocol.Fun_SendNext(); // finishes the clear first, so nothing is left to send
        QCOMPARE(cleared.size(), 1);
        QVERIFY(protocol.queue().isEmpty());
    }

    // --- receive parser ---

    void parserCases_data()
    {
        // Each row lists deliveries, the whole log expected after each, and the hex text the
        // buffer keeps at the end.
        QTest::addColumn<QByteArrayList>("deliveries");
        QTest::addColumn<QList<QStringList>>("repliesAfterEach");
        QTest::addColumn<QString>("bufferLeft");

        const QByteArray reply90 = frameOf(QByteArray::fromHex("901234"));
        const QByteArray reply91 = frameOf(QByteArray::fromHex("91"));

        // Bytes before the header are skipped.
        QTest::newRow("garbage before a frame") << QByteArrayList{QByteArray::fromHex("0102AA") + reply90}
                                                << QList<QStringList>{{"90:1234"}} << "";
        QTest::newRow("frame in two pieces")
            << QByteArrayList{reply90.left(8), reply90.mid(8)} << QList<QStringList>{{}, {"90:1234"}} << "";
        QTest::newRow("two frames in one delivery: both at once")
            << QByteArrayList{reply90 + reply91} << QList<QStringList>{{"90:1234", "91:"}} << "";
        // The three whole frames are taken in the same delivery; the five-byte piece is only a
        // header and completes with the rest.
        QTest::newRow("three frames and a piece, then the rest")
            << QByteArrayList{reply91 + reply90 + reply91 + reply90.left(5), reply90.mid(5)}
            << QList<QStringList>{{"91:", "90:1234", "91:"}, {"91:", "90:1234", "91:", "90:1234"}} << "";
        QByteArray wrongSum = reply91;
        wrongSum[wrongSum.size() - 1] = '\x77';
        // A frame is taken by its length; the sum is not checked.
        QTest::newRow("wrong checksum still accepted")
            << QByteArrayList{wrongSum} << QList<QStringList>{{"91:"}} << "";
        // Header and length need seven bytes, so six wait.
        QTest::newRow("fewer than seven bytes wait") << QByteArrayList{QByteArray::fromHex("AA55AA55A500")}
                                                     << QList<QStringList>{{}} << "AA55AA55A500";
        // Bytes are dropped only while at least seven remain: of these eleven, the first five go
        // and the last six stay, too few to test for a header.
        QTest::newRow("garbage is skipped up to a partial header")
            << QByteArrayList{QByteArray::fromHex("0102030405060708AA55AA")} << QList<QStringList>{{}}
            << "060708AA55AA";
        QTest::newRow("incomplete frame waits")
            << QByteArrayList{reply90.left(reply90.size() - 1)} << QList<QStringList>{{}}
            << bytesToHex(reply90.left(reply90.size() - 1));
    }
    void parserCases()
    {
        QFETCH(QByteArrayList, deliveries);
        QFETCH(QList<QStringList>, repliesAfterEach);
        QFETCH(QString, bufferLeft);
        ManualClock clock;
        FrameProtocol protocol(clock);
        ReplyLog log(protocol);
        for (int i = 0; i < deliveries.size(); ++i) {
            protocol.receiveBytes(deliveries[i]);
            // The whole log is compared after each delivery, so a row also shows when each reply
            // appears.
            QCOMPARE(log.replies, repliesAfterEach[i]);
        }
        // ReceiveBuffer gives the kept bytes as hex text.
        QCOMPARE(protocol.ReceiveBuffer(), bufferLeft);
    }

    void badLengthFieldSkipsTheHeaderByte_data()
    {
        QTest::addColumn<QString>("length");
        // Lengths below five leave no room for a code, and 8000, FFFF and 752C exceed what the
        // buffer holds; each bad header is passed by one byte and the real frame behind it is
        // still found.
        QTest::newRow("0") << "0000";
        QTest::newRow("4: no code") << "0004";
        QTest::newRow("0x8000") << "8000";
        QTest::newRow("0xFFFF") << "FFFF";
        QTest::newRow("larger than the buffer holds") << "752C";
    }
    void badLengthFieldSkipsTheHeaderByte()
    {
        QFETCH(QString, length);
        ManualClock clock;
        FrameProtocol protocol(clock);
        ReplyLog log(protocol);
        protocol.receiveBytes(hexToBytes("AA55AA55A5" + length).value() +
                              frameOf(QByteArray::fromHex("9201")));
        QCOMPARE(log.replies, QStringList{"92:01"});
        // No byte of the bad header stays behind.
        QVERIFY(protocol.ReceiveBuffer().isEmpty());
    }

    void largestFrameThatFitsIsTaken()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        ReplyLog log(protocol);
        // The payload of MaxLength - 4 bytes gives a length field of MaxLength and a frame of 5 +
        // MaxLength bytes, which is Capacity.
        const QByteArray payload = QByteArray(1, '\x92') + QByteArray(FrameReceiver::MaxLength - 5, '\x11');
        const QByteArray frame = frameOf(payload);
        QCOMPARE(frame.size(), FrameReceiver::Capacity);
        // The second piece brings the buffer to exactly Capacity bytes, which the cap still
        // allows.
        protocol.receiveBytes(frame.left(1000));
        protocol.receiveBytes(frame.mid(1000));
        QCOMPARE(log.replies.size(), 1);
        // Two code digits, a colon and two hex digits for each data byte.
        QCOMPARE(log.replies[0].size(), 3 + 2 * (payload.size() - 1));
    }

    void bufferCapEmptiesTheBuffer()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        ReplyLog log(protocol);
        // A frame that never completes keeps the buffer growing until the cap empties it.
        protocol.receiveBytes(QByteArray::fromHex("AA55AA55A5752B"));
        protocol.receiveBytes(QByteArray(FrameReceiver::Capacity - 8, '\x01'));
        // The buffer text has two characters a byte: 7 header bytes plus Capacity - 8 give
        // Capacity - 1 bytes kept.
        QCOMPARE(protocol.ReceiveBuffer().size(), 2 * (FrameReceiver::Capacity - 1));
        // Two more bytes make Capacity + 1, and the cap empties the whole buffer, not only the
        // excess.
        protocol.receiveBytes(QByteArray(2, '\x01'));
        QVERIFY(protocol.ReceiveBuffer().isEmpty());
        // Parsing goes on as usual after the cap.
        protocol.receiveBytes(frameOf(QByteArray::fromHex("90")));
        QCOMPARE(log.replies, QStringList{"90:"});
        // One delivery larger than the cap is dropped with the rest of the buffer.
        protocol.receiveBytes(QByteArray(FrameReceiver::Capacity + 1, '\xAA'));
        QVERIFY(protocol.ReceiveBuffer().isEmpty());
    }

    void hostileStreamGivesTheSameRepliesInEveryChunkSize()
    {
        QByteArray stream;
        // AA55 here starts no full header and is skipped as garbage.
        stream += QByteArray::fromHex("0102AA55FF");
        stream += frameOf(QByteArray::fromHex("901234"));
        stream += QByteArray::fromHex("AA55AA55A50003"); // length below 5
        stream += QByteArray::fromHex("AA55AA55A58000"); // length 0x8000
        stream += QByteArray::fromHex("AA55AA55A5752C"); // longer than the buffer holds
        QByteArray wrongSum = frameOf(QByteArray::fromHex("91"));
        // Corrupts the high sum byte; the frame is still accepted.
        wrongSum[wrongSum.size() - 2] = '\x55';
        stream += wrongSum;
        stream += frameOf(QByteArray::fromHex("6001"));
        stream += QByteArray::fromHex("AA"); // a stray byte right before a header
        stream += frameOf(QByteArray::fromHex("92"));
        stream += frameOf(QByteArray(1, '\x51') + QByteArray(512, '\x7F'));
        // The frame is taken whole by its length, so the header bytes in its data are not read as
        // a new frame.
        stream += frameOf(QByteArray::fromHex("98AA55AA55A50005")); // a header inside the data
        stream += QByteArray::fromHex("AA55AA55A50010F4F4");        // never completed

        const QStringList expected{"90:1234",
                                   "91:",
                                   "60:01",
                                   "92:",
                                   "51:" + QString(512, QLatin1Char('#')).replace("#", "7F"),
                                   "98:AA55AA55A50005"};
        QCOMPARE(parseInChunks(stream, stream.size()), expected);
        // Every chunk size from 1 to 64 must give the same log, so boundaries may fall inside
        // headers, lengths and data.
        for (qsizetype chunk = 1; chunk <= 64; ++chunk)
            QVERIFY2(parseInChunks(stream, chunk) == expected, qPrintable(QString::number(chunk)));
    }

    // A false header (its length announces 0x7000 bytes) and a real reply behind it, as events
    // at given milliseconds: "deliver HEX" hands bytes to the protocol, "poll" is a link cycle.
    void stalledFrameIsDroppedAfterASilence_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QString>("bufferLeft");

        const QString falseHeader = QStringLiteral("AA55AA55A57000");
        const QString reply = bytesToHex(frameOf(QByteArray::fromHex("92")));
        // Last bytes at 500 and a poll at 1500 make 1000 ms of silence, which keeps the stalled
        // header and the reply behind it.
        QTest::newRow("held while silent for the limit")
            << QStringList{"0 deliver " + falseHeader, "500 deliver " + reply, "1500 poll"} << QStringList{}
            << falseHeader + reply;
        // At 1501, 1001 ms after the last bytes, the poll empties the whole buffer, reply
        // included; only the reply at 1600 is logged.
        QTest::newRow("dropped by the cycle after the limit")
            << QStringList{"0 deliver " + falseHeader, "500 deliver " + reply, "1501 poll",
                           "1600 deliver " + reply}
            << QStringList{"92:"} << "";
        // Bytes arriving after the silence first drop the stale buffer and are then parsed, with
        // no poll needed.
        QTest::newRow("dropped before bytes that come after the limit")
            << QStringList{"0 deliver " + falseHeader, "5000 deliver " + reply} << QStringList{"92:"} << "";
        // Every frame of a delivery is taken, so the parser has skipped the garbage behind the
        // reply before the header stalls; the drop then leaves nothing.
        QTest::newRow("garbage before the stalled header is skipped at once")
            << QStringList{"0 deliver 0102", "0 deliver " + reply + "0102" + falseHeader, "0 poll"}
            << QStringList{"92:"} << falseHeader;
        QTest::newRow("and the stalled header is dropped after the limit")
            << QStringList{"0 deliver 0102", "0 deliver " + reply + "0102" + falseHeader, "2000 poll"}
            << QStringList{"92:"} << "";
        // A cycle runs right before each byte, a whole limit after the byte before it.
        QStringList slowBytes;
        // Byte i comes at i*1000 ms with a poll just before it, so each poll sees exactly 1000 ms
        // of silence and the growing frame is kept.
        for (qsizetype i = 0; i < reply.size() / 2; ++i)
            slowBytes << QStringLiteral("%1 poll").arg(i * 1000)
                      << QStringLiteral("%1 deliver %2").arg(i * 1000).arg(reply.mid(2 * i, 2));
        QTest::newRow("a frame that comes one byte per limit is taken")
            << slowBytes << QStringList{"92:"} << "";
        // Both frames are taken at once, so the later silence finds nothing stalled.
        QTest::newRow("a complete frame waiting for its turn is kept")
            << QStringList{"0 deliver " + reply + reply, "9000 poll", "9000 deliver "}
            << QStringList{"92:", "92:"} << "";
        // Fewer than seven bytes are not a stalled frame and survive any silence.
        QTest::newRow("a partial header blocks nothing and stays")
            << QStringList{"0 deliver AA55AA55A570", "9000 poll"} << QStringList{} << "AA55AA55A570";
    }
    void stalledFrameIsDroppedAfterASilence()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, replies);
        QFETCH(QString, bufferLeft);
        // Event times are offsets from 70000 ms.
        ManualClock clock(70000);
        FrameProtocol protocol(clock);
        ReplyLog log(protocol);
        for (const QString &event : events) {
            const QStringList parts = event.split(QLatin1Char(' '));
            clock.set(70000 + parts.at(0).toLongLong());
            if (parts.at(1) == QLatin1String("poll"))
                protocol.poll();
            else
                protocol.receiveBytes(hexToBytes(parts.value(2)).value());
        }
        QCOMPARE(log.replies, replies);
        QCOMPARE(protocol.ReceiveBuffer(), bufferLeft);
    }

    // --- dispatch ---

    void repliesAreOfferedInHandlerOrder()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        QStringList calls;
        // Added in the order wifi, serial, download.
        protocol.addReplyHandler(ReplyOrder::WifiHandshake,
                                 [&](const QString &c, const QString &) { calls << "wifi " + c; });
        const auto serial = protocol.addReplyHandler(
            ReplyOrder::SerialHandshake, [&](const QString &c, const QString &) { calls << "serial " + c; });
        protocol.addReplyHandler(ReplyOrder::Download, [&](const QString &c, const QString &d) {
            calls << "download " + c + ' ' + d;
        });
        QSignalSpy replies(&protocol, &FrameProtocol::replyReceived);

        protocol.receiveBytes(frameOf(QByteArray::fromHex("901234")));
        // They run by ReplyOrder, not by when they were added, and replyReceived fires once per
        // reply with code and data.
        QCOMPARE(calls, (QStringList{"download 90 1234", "serial 90", "wifi 90"}));
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies[0][0].toString(), QStringLiteral("90"));
        QCOMPARE(replies[0][1].toString(), QStringLiteral("1234"));

        calls.clear();
        // A removed handler is skipped on later replies; the others keep their order.
        protocol.removeReplyHandler(serial);
        protocol.Fun_DispatchReply(QStringLiteral("60"), QString());
        QCOMPARE(calls, (QStringList{"download 60 ", "wifi 60"}));
    }

    void handlerMayRemoveHandlersWhileDispatching()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        QStringList calls;
        ReplyDispatcher::HandlerId wifi = 0;
        ReplyDispatcher::HandlerId download = 0;
        // The lambdas capture the ids by reference, so they read the values set after each add
        // returns.
        download = protocol.addReplyHandler(ReplyOrder::Download, [&](const QString &, const QString &) {
            calls << "download";
            protocol.removeReplyHandler(download); // itself
            protocol.removeReplyHandler(wifi);     // one still to come
        });
        wifi = protocol.addReplyHandler(ReplyOrder::WifiHandshake,
                                        [&](const QString &, const QString &) { calls << "wifi"; });
        protocol.addReplyHandler(ReplyOrder::SerialHandshake,
                                 [&](const QString &, const QString &) { calls << "serial"; });
        // In the first dispatch download removes itself and wifi before wifi's turn, so wifi is
        // not called while serial still runs; the second dispatch reaches only serial.
        protocol.Fun_DispatchReply(QStringLiteral("90"), QString());
        protocol.Fun_DispatchReply(QStringLiteral("90"), QString());
        QCOMPARE(calls, (QStringList{"download", "serial", "serial"}));
    }

    void handleFrameSplitsCodeAndData_data()
    {
        // A body is a frame without its five header bytes: length, code, data and sum.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("replies");
        QTest::newRow("code 90 data 12 34")
            << QByteArray::fromHex("000790123400DF") << QStringList{"90:1234"};
        QTest::newRow("code only") << QByteArray::fromHex("0005F400F9") << QStringList{"F4:"};
        // Length 4 covers only length and sum, leaving no code, so no reply.
        QTest::newRow("length 4 has no code") << QByteArray::fromHex("00040004") << QStringList{};
        // Length 9 asks for more bytes than the body holds.
        QTest::newRow("length beyond the body") << QByteArray::fromHex("0009901234") << QStringList{};
        QTest::newRow("shorter than a length field") << QByteArray::fromHex("00") << QStringList{};
    }
    void handleFrameSplitsCodeAndData()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, replies);
        ManualClock clock;
        FrameProtocol protocol(clock);
        ReplyLog log(protocol);
        protocol.Fun_HandleFrame(body);
        QCOMPARE(log.replies, replies);
    }
};

QTEST_GUILESS_MAIN(TestFrameProtocol)
#include "tst_frame_protocol.moc"
