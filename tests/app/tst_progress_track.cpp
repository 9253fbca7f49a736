// Tests of the download bar's columns: where each progress value ends and which columns it adds.
#include "app/progress_track.h"

#include <QTest>

using namespace tz58;

class TestProgressTrack : public QObject
{
    Q_OBJECT
private slots:
    void barOfTheEmptyShow()
    {
        // 3401 bytes in 18 blocks, each counted as 200, in a box 600 wide.
        ProgressTrack track;
        ProgressTrack::Span span = track.advance(600, 3401, 200);
        QCOMPARE(span.first, 0);
        QCOMPARE(span.last, 35); // 600 × 200 / 3401 = 35.28
        QCOMPARE(track.ProgressDrawnTo(), 35);
        span = track.advance(600, 3401, 400);
        QCOMPARE(span.first, 35);
        QCOMPARE(span.last, 71); // 70.57
        for (int s = 600; s <= 3600; s += 200)
            track.advance(600, 3401, s);
        QCOMPARE(track.ProgressDrawnTo(), 635); // the last block counts 200: past the box's width
        span = track.advance(600, 100, 100);
        QVERIFY(span.empty());
        QCOMPARE(track.ProgressDrawnTo(), 600);
    }

    void failureMovesTheMarkBackWithoutDrawing()
    {
        ProgressTrack track;
        track.advance(600, 3401, 200);
        const ProgressTrack::Span span = track.advance(600, 1, 0);
        QVERIFY(span.empty());
        QCOMPARE(track.ProgressDrawnTo(), 0);
        // The next bar starts at the left edge again.
        QCOMPARE(track.advance(600, 3401, 200).first, 0);
    }

    void halvesGoToEven_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("end");
        QTest::newRow("2.5 to 2") << qint64(5) << qint64(2) << qint64(1) << qint64(2);
        QTest::newRow("7.5 to 8") << qint64(15) << qint64(2) << qint64(1) << qint64(8);
        QTest::newRow("full") << qint64(600) << qint64(100) << qint64(100) << qint64(600);
    }
    void halvesGoToEven()
    {
        QFETCH(qint64, width);
        QFETCH(qint64, total);
        QFETCH(qint64, done);
        QFETCH(qint64, end);
        ProgressTrack track;
        QCOMPARE(track.advance(width, total, done).last, end);
    }

    void clearStartsAgain()
    {
        ProgressTrack track;
        track.advance(600, 10, 5);
        track.clear();
        QCOMPARE(track.ProgressDrawnTo(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgressTrack)
#include "tst_progress_track.moc"
