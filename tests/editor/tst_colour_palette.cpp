// Tests of the colour palette: the 15 swatches at their places and colours, the writes of a
// swatch click, and expanding and collapsing the frame.
#include "../support/editor_fakes.h"
#include "editor/colour_palette.h"

#include <QSet>
#include <QTest>

using namespace tz58;
using namespace tz58::testing;

using Labels = QMap<int, QString>;

// Checks ColourPalette through its static swatch table and applySwatch, and through a palette
// object for the double-click toggle. Swatch numbers do not follow reading order on the grid, so
// each table row gives a number with its colour and top-left corner. applySwatch gets fake fader
// boxes built from a channel-to-label map and returns the value-box writes it would make. The
// macro lets ValueBoxWrites serve as a QTest data column.
Q_DECLARE_METATYPE(tz58::ValueBoxWrites)

class TestColourPalette : public QObject
{
    Q_OBJECT
private slots:
    void swatchesSitOnTheGrid_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("rgb");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // Columns sit 600 apart (left 120, 720, 1320, 1920) and rows 360 apart (top 120, 480, 840,
        // 1200). Every swatch is 495 by 255.
        const struct {
            int n, r, g, b, left, top;
        } rows[] = {
            {0, 0, 0, 0, 120, 120},      {1, 255, 0, 0, 720, 120},      {11, 0, 0, 255, 1320, 120},
            {7, 0, 255, 0, 1920, 120},   {10, 255, 255, 255, 120, 480}, {2, 80, 0, 0, 720, 480},
            {13, 0, 0, 80, 1320, 480},   {14, 0, 80, 0, 1920, 480},     {8, 0, 255, 255, 120, 840},
            {6, 255, 48, 0, 720, 840},   {12, 0, 48, 255, 1320, 840},   {9, 0, 255, 48, 1920, 840},
            {3, 255, 0, 255, 120, 1200}, {4, 255, 0, 48, 720, 1200},    {5, 255, 255, 0, 1320, 1200},
        };
        for (const auto &r : rows)
            QTest::addRow("swatch %d", r.n) << r.n << QList<int>{r.r, r.g, r.b} << r.left << r.top;
    }
    void swatchesSitOnTheGrid()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, rgb);
        QFETCH(int, left);
        QFETCH(int, top);
        const Swatch s = ColourPalette::swatch(n);
        QCOMPARE(s.index, n);
        QCOMPARE(s.colour, (RgbColour{rgb[0], rgb[1], rgb[2]}));
        QCOMPARE(s.place, QRect(left, top, 495, 255));
        // The table from swatches() is indexed by swatch number, so entry n matches swatch(n).
        QCOMPARE(ColourPalette::swatches()[std::size_t(n)].place, s.place);
    }

    void everySwatchHasItsOwnCellAndTheLastCellIsEmpty()
    {
        QSet<QPair<int, int>> cells;
        for (const Swatch &s : ColourPalette::swatches())
            cells.insert({s.place.left(), s.place.top()});
        QCOMPARE(cells.size(), ColourPalette::SwatchCount);
        // Fifteen swatches in a four-by-four grid leave the bottom-right cell at (1920, 1200)
        // free.
        QVERIFY(!cells.contains({1920, 1200}));
        // The expanded frame holds the whole grid.
        for (const Swatch &s : ColourPalette::swatches())
            QVERIFY(
                QRect(0, 0, ColourPalette::ExpandedWidth, ColourPalette::ExpandedHeight).contains(s.place));
    }

    // Writes come out in red, green, blue order, each at the channel whose label matches. Labels
    // match in either case, and when two channels carry the same colour label the higher channel
    // number is used (8 over 1). A missing colour label, a label with a trailing blank, or a
    // swatch number outside 0..14 gives no writes at all.
    void swatchWritesRedGreenBlue_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<Labels>("labels");
        QTest::addColumn<ValueBoxWrites>("writes");
        const Labels rgb{{1, "r"}, {2, "g"}, {3, "b"}};
        QTest::newRow("swatch 6") << 6 << rgb << ValueBoxWrites{{1, "255"}, {2, "48"}, {3, "0"}};
        QTest::newRow("swatch 10") << 10 << rgb << ValueBoxWrites{{1, "255"}, {2, "255"}, {3, "255"}};
        QTest::newRow("swatch 0") << 0 << rgb << ValueBoxWrites{{1, "0"}, {2, "0"}, {3, "0"}};
        QTest::newRow("swatch 12, upper case, any order") << 12 << Labels{{9, "B"}, {4, "R"}, {17, "G"}}
                                                          << ValueBoxWrites{{4, "0"}, {17, "48"}, {9, "255"}};
        QTest::newRow("highest label wins") << 2 << Labels{{1, "r"}, {2, "g"}, {3, "b"}, {8, "R"}}
                                            << ValueBoxWrites{{8, "80"}, {2, "0"}, {3, "0"}};
        QTest::newRow("no blue channel") << 6 << Labels{{1, "r"}, {2, "g"}} << ValueBoxWrites{};
        QTest::newRow("blue label with a blank")
            << 6 << Labels{{1, "r"}, {2, "g"}, {3, "b "}} << ValueBoxWrites{};
        QTest::newRow("swatch outside 0..14") << 15 << rgb << ValueBoxWrites{};
    }
    void swatchWritesRedGreenBlue()
    {
        QFETCH(int, n);
        QFETCH(Labels, labels);
        QFETCH(ValueBoxWrites, writes);
        QCOMPARE(ColourPalette::applySwatch(n, boxesWithLabels(labels)), writes);
    }

    void doubleClickTogglesTheFrame()
    {
        // A new palette is collapsed at 300 by 300, and each double click flips between that size
        // and the 2600 by 1700 expanded frame.
        ColourPalette palette;
        QCOMPARE(QSize(palette.width(), palette.height()), QSize(300, 300));
        QVERIFY(!palette.expanded());
        palette.doubleClick();
        QCOMPARE(QSize(palette.width(), palette.height()), QSize(2600, 1700));
        QVERIFY(palette.expanded());
        palette.doubleClick();
        QCOMPARE(QSize(palette.width(), palette.height()), QSize(300, 300));
    }
};

QTEST_GUILESS_MAIN(TestColourPalette)
#include "tst_colour_palette.moc"
