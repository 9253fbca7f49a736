// Tests of the XY pad: channel lookup by label, geometry in both directions, the drawing as
// shapes, drags writing the two value boxes, and expanding and collapsing.
#include "../support/editor_fakes.h"
#include "editor/xy_pad.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

using Labels = QMap<int, QString>;

// Tests drive XYPad with FakeBoxes made by boxesWithLabels, whose values member holds the box
// texts by channel. They compare the drawing and the ValueBoxWrites each call returns.
class TestXYPad : public QObject
{
    Q_OBJECT

    static PadShape circle(QPointF centre, double radius, int width, RgbColour colour)
    {
        // A circle uses only its first point. A line uses both points, width 1 and blue. A text
        // uses only its colour and string.
        return {PadShape::Kind::Circle, centre, {}, radius, width, colour, {}};
    }
    static PadShape line(QPointF from, QPointF to)
    {
        return {PadShape::Kind::Line, from, to, 0, 1, XYPad::Blue, {}};
    }
    static PadShape text(const QString &t, RgbColour colour)
    {
        return {PadShape::Kind::Text, {}, {}, 0, 1, colour, t};
    }
    // The drawing of fun_画坐标 on a pad whose usable side is w.
    static PadDrawing padDrawing(const QString &t, RgbColour textColour, double w, QPointF marker)
    {
        // Five shapes in this order: the readout text, a blue centre circle of radius 50 and width
        // 5, the horizontal and vertical blue lines through the centre, and the red marker circle
        // of radius 100 and width 2.
        return {{text(t, textColour), circle({w / 2, w / 2}, 50, 5, XYPad::Blue),
                 line({0, w / 2}, {w, w / 2}), line({w / 2, 0}, {w / 2, w}),
                 circle(marker, 100, 2, XYPad::Red)}};
    }

private slots:
    // Only a label that is exactly one x/X or y/Y counts. Among several matches the highest
    // channel wins (x at 1 and X at 5 give 5), and 0 means none. "x ", " x", "xx" and the
    // full-width letter do not match.
    void channelsAreFoundByTheirWholeLabel_data()
    {
        QTest::addColumn<Labels>("labels");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("lower case") << Labels{{3, "x"}, {4, "y"}} << 3 << 4;
        QTest::newRow("highest match wins") << Labels{{1, "x"}, {5, "X"}, {2, "Y"}, {20, "y"}} << 5 << 20;
        QTest::newRow("blank after the letter") << Labels{{1, "x "}, {2, "y"}} << 0 << 2;
        QTest::newRow("blank before, other text")
            << Labels{{1, " x"}, {2, "xx"}, {3, "pan"}, {4, "Y"}, {5, "ｘ"}} << 0 << 4;
        QTest::newRow("none") << Labels{{1, "r"}, {2, "g"}} << 0 << 0;
    }
    void channelsAreFoundByTheirWholeLabel()
    {
        QFETCH(Labels, labels);
        QFETCH(int, x);
        QFETCH(int, y);
        const FakeBoxes boxes = boxesWithLabels(labels);
        QCOMPARE(findLabelledChannel(boxes, QLatin1Char('x'), QLatin1Char('X')), x);
        QCOMPARE(findLabelledChannel(boxes, QLatin1Char('y'), QLatin1Char('Y')), y);
        XYPad pad;
        // fun_xy选择 runs the same lookup and keeps the result in XChannel and YChannel.
        pad.fun_xy选择(boxes);
        QCOMPARE(pad.XChannel(), x);
        QCOMPARE(pad.YChannel(), y);
    }

    // Level is position × 255 / usable, cut down to a whole number and held to 0..255. 1650 gives
    // 127.5, so 127; 12 gives 0.93, so 0; 13 gives 1.0045, so 1; 299 on the collapsed 100 clamps
    // to 255.
    void positionToLevel_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("usable");
        QTest::addColumn<int>("level");
        QTest::newRow("middle, 127.5") << 1650.0 << 3300 << 127;
        QTest::newRow("usable edge") << 3300.0 << 3300 << 255;
        QTest::newRow("beyond the usable width") << 3400.0 << 3300 << 255;
        QTest::newRow("left edge") << 0.0 << 3300 << 0;
        QTest::newRow("past the left edge") << -40.0 << 3300 << 0;
        QTest::newRow("just inside") << 12.0 << 3300 << 0;
        QTest::newRow("13 twips") << 13.0 << 3300 << 1;
        QTest::newRow("collapsed, middle") << 50.0 << 100 << 127;
        QTest::newRow("collapsed, far corner") << 299.0 << 100 << 255;
    }
    void positionToLevel()
    {
        QFETCH(double, position);
        QFETCH(int, usable);
        QFETCH(int, level);
        QCOMPARE(XYPad::positionToLevel(position, usable), level);
    }

    // Position is level × usable / 255: 51 gives 51 × 3300 / 255 = 660.
    void levelToPosition_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("usable");
        QTest::addColumn<double>("position");
        QTest::newRow("0") << 0 << 3300 << 0.0;
        QTest::newRow("255") << 255 << 3300 << 3300.0;
        QTest::newRow("51") << 51 << 3300 << 660.0;
        QTest::newRow("collapsed 255") << 255 << 100 << 100.0;
    }
    void levelToPosition()
    {
        QFETCH(int, level);
        QFETCH(int, usable);
        QFETCH(double, position);
        QCOMPARE(XYPad::levelToPosition(level, usable), position);
        // Back again, the position gives the level it came from.
        QCOMPARE(XYPad::positionToLevel(position, usable), level);
    }

    void pressedMoveDrawsUnderThePointerAndWritesBothBoxes()
    {
        FakeBoxes boxes = boxesWithLabels({{2, "X"}, {6, "y"}});
        boxes.values[2] = "0";
        boxes.values[6] = "0";
        XYPad pad;
        // The double click expands the pad and picks X = 2 and Y = 6; the press then starts the
        // drag.
        pad.doubleClick(boxes);
        QCOMPARE(pad.size(), XYPad::ExpandedSize);
        pad.press();
        QCOMPARE(pad.XYPressed(), 1);
        // A move at (1650, 3300) writes 127 and 255. y grows downwards from 0 at the top, and the
        // marker sits under the pointer.
        const PadMoveResult r = pad.mouseMove(1650, 3300, boxes);
        QCOMPARE(r.writes, (ValueBoxWrites{{2, "127"}, {6, "255"}}));
        QVERIFY(r.drawing);
        QCOMPARE(*r.drawing, padDrawing("X=127  Y=255", XYPad::Red, 3300, {1650, 3300}));
        // lastDrawing keeps what the latest move drew.
        QCOMPARE(pad.lastDrawing(), r.drawing);

        // Dragging past the left and top edges gives 0; beyond the usable width 255.
        QCOMPARE(pad.mouseMove(-200, -1, boxes).writes, (ValueBoxWrites{{2, "0"}, {6, "0"}}));
        // x 3400 clamps to 255, while y 10 gives 10 × 255 / 3300 = 0.77, so 0.
        QCOMPARE(pad.mouseMove(3400, 10, boxes).writes, (ValueBoxWrites{{2, "255"}, {6, "0"}}));
    }

    // Without a press a move writes nothing and draws the levels already in the boxes. 255 and 51
    // put the marker at (3300, 660), and this drawing carries a second red marker circle at the
    // same point.
    void moveWithoutButtonRedrawsTheStoredLevels()
    {
        FakeBoxes boxes = boxesWithLabels({{1, "x"}, {2, "y"}});
        boxes.values[1] = "255";
        boxes.values[2] = "51";
        XYPad pad;
        pad.doubleClick(boxes);
        PadMoveResult r = pad.mouseMove(100, 100, boxes);
        QVERIFY(r.writes.empty());
        PadDrawing expected = padDrawing("X=255  Y=51", XYPad::Red, 3300, {3300, 660});
        expected.shapes.push_back(circle({3300, 660}, 100, 2, XYPad::Red));
        QCOMPARE(*r.drawing, expected);

        // After the release the pad stops writing again.
        pad.press();
        // Pressed, the same move writes both boxes.
        QCOMPARE(pad.mouseMove(100, 100, boxes).writes.size(), std::size_t(2));
        pad.release();
        QVERIFY(pad.mouseMove(100, 100, boxes).writes.empty());
    }

    // The first drawing uses FirstTextColour and reads X=0 Y=0 from the empty boxes; the next one
    // uses red.
    void firstDrawingPrintsInThePadsOwnColour()
    {
        FakeBoxes boxes = boxesWithLabels({{1, "x"}, {2, "y"}});
        XYPad pad;
        const auto first = pad.fun_xy选择(boxes);
        QVERIFY(first);
        QCOMPARE(first->shapes.front().colour, XYPad::FirstTextColour);
        QCOMPARE(first->shapes.front().text, QStringLiteral("X=0  Y=0"));
        const auto second = pad.fun_xy选择(boxes);
        QCOMPARE(second->shapes.front().colour, XYPad::Red);
    }

    // With "y " the Y lookup fails, so even a pressed move returns no drawing and no writes, and
    // lastDrawing stays empty.
    void missingChannelDisablesThePad()
    {
        FakeBoxes boxes = boxesWithLabels({{1, "x"}, {2, "y "}});
        XYPad pad;
        pad.press();
        const PadMoveResult r = pad.mouseMove(50, 50, boxes);
        QVERIFY(!r.drawing);
        QVERIFY(r.writes.empty());
        QVERIFY(!pad.lastDrawing());
    }

    // The usable side is 100 collapsed and 3300 expanded. Expanding returns true and finds the
    // channels; collapsing returns false and sets both to 0.
    void doubleClickTogglesTheSizeAndForgetsTheChannels()
    {
        FakeBoxes boxes = boxesWithLabels({{3, "x"}, {4, "y"}});
        boxes.values[3] = "255";
        boxes.values[4] = "0";
        XYPad pad;
        QCOMPARE(pad.size(), XYPad::CollapsedSize);
        QCOMPARE(pad.usableSize(), 100);
        QVERIFY(pad.doubleClick(boxes));
        QCOMPARE(pad.size(), XYPad::ExpandedSize);
        QCOMPARE(pad.usableSize(), 3300);
        QCOMPARE(pad.XChannel(), 3);

        QVERIFY(!pad.doubleClick(boxes));
        QCOMPARE(pad.size(), XYPad::CollapsedSize);
        QCOMPARE(pad.XChannel(), 0);
        QCOMPARE(pad.YChannel(), 0);

        // The small square is drawn with w = h = 100 once a move finds the channels again.
        pad.press();
        // A pressed move looks the channels up again. (50, 25) on 100 gives 127 and 25 × 255 / 100
        // = 63.75, so 63.
        const PadMoveResult r = pad.mouseMove(50, 25, boxes);
        QCOMPARE(pad.XChannel(), 3);
        QCOMPARE(r.writes, (ValueBoxWrites{{3, "127"}, {4, "63"}}));
        QCOMPARE(*r.drawing, padDrawing("X=127  Y=63", XYPad::Red, 100, {50, 25}));
    }

    // Leading blanks are skipped, then a sign and the leading digits are read and any text after
    // them ignored. Empty, non-numeric or too long text gives 0.
    void valueBoxTextsReadAsNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("digits") << "128" << 128;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("leading blanks, trailing text") << "  42abc" << 42;
        QTest::newRow("sign") << "-7" << -7;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("too long") << "99999999999999" << 0;
    }
    void valueBoxTextsReadAsNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(valueBoxNumber(text), number);
    }
};

// Runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestXYPad)
#include "tst_xy_pad.moc"
