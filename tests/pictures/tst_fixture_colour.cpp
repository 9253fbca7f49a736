// Tests of the fixture colours: channel remarks and levels mixed into one colour, and the
// colours of a show's fixtures in a step and in a sent frame.
#include "../support/editor_fixture.h"
#include "pictures/fixture_colour.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

// Registers RgbColour with Qt's meta-type system so that QTest::addColumn and QFETCH can carry it
// as the expected colour in colourFromRemarksAndLevels_data.
Q_DECLARE_METATYPE(tz58::RgbColour)

namespace
{
// Builds an RgbColour by brace initialization, which keeps the expected colours in the data rows
// short.
RgbColour rgb(int r, int g, int b)
{
    return {r, g, b};
}
} // namespace

class TestFixtureColour : public QObject
{
    Q_OBJECT
private slots:
    // Each remark must map to exactly one role or to None. The rows cover case variants,
    // surrounding spaces, single letters, full words and Chinese labels. Remarks with extra
    // letters, such as "rg", "reddish" or "红绿", must give None, as must an empty remark.
    void rolesFromRemarks_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<int>("role");
        const struct {
            const char *remark;
            ColourRole role;
        } rows[] = {
            {"r", ColourRole::Red},         {"R", ColourRole::Red},       {"Red", ColourRole::Red},
            {"红", ColourRole::Red},        {" 红色 ", ColourRole::Red},  {"g", ColourRole::Green},
            {"G", ColourRole::Green},       {"绿", ColourRole::Green},    {"b", ColourRole::Blue},
            {"BLUE", ColourRole::Blue},     {"蓝", ColourRole::Blue},     {"w", ColourRole::White},
            {"white", ColourRole::White},   {"白", ColourRole::White},    {"a", ColourRole::Amber},
            {"amber", ColourRole::Amber},   {"琥珀", ColourRole::Amber},  {"d", ColourRole::Dimmer},
            {"Dimmer", ColourRole::Dimmer}, {"调光", ColourRole::Dimmer}, {"", ColourRole::None},
            {"x", ColourRole::None},        {"rg", ColourRole::None},     {"reddish", ColourRole::None},
            {"红绿", ColourRole::None},     {"gobo", ColourRole::None},
        };
        // The row name is formatted from the raw UTF-8 remark, so the empty remark gets the name
        // ''. The role is stored as an int because the column is declared as int.
        for (const auto &r : rows)
            QTest::addRow("'%s'", r.remark) << QString::fromUtf8(r.remark) << int(r.role);
    }
    void rolesFromRemarks()
    {
        QFETCH(QString, remark);
        QFETCH(int, role);
        // The comparison is made on ints because the column holds ints, not ColourRole values.
        QCOMPARE(int(colourRoleOf(remark)), role);
    }

    // Worked cases: white adds its level to every component, so red 100 with white 50 gives
    // 150,50,50. Red 200 with white 200 sums to 400 and is capped at 255. Amber 200 gives
    // 200,150,0, which is three quarters of its level in green. Dimmer 51 scales 255,100,0 by
    // 51/255 = 0.2, giving 51,20,0. Without colour channels, the dimmer or else the highest level
    // gives a grey.
    void colourFromRemarksAndLevels_data()
    {
        QTest::addColumn<QStringList>("remarks");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<RgbColour>("colour");
        const QStringList rgbRemarks{"r", "g", "b"};
        QTest::newRow("rgb red") << rgbRemarks << QList<int>{255, 0, 0} << rgb(255, 0, 0);
        QTest::newRow("rgb mix") << rgbRemarks << QList<int>{10, 128, 200} << rgb(10, 128, 200);
        QTest::newRow("rgb dark") << rgbRemarks << QList<int>{0, 0, 0} << rgb(0, 0, 0);
        QTest::newRow("upper case, other order")
            << QStringList{"B", "R", "G"} << QList<int>{30, 20, 10} << rgb(20, 10, 30);
        QTest::newRow("chinese labels")
            << QStringList{"蓝", "绿", "红"} << QList<int>{1, 2, 3} << rgb(3, 2, 1);
        QTest::newRow("white adds to every component")
            << QStringList{"r", "g", "b", "w"} << QList<int>{100, 0, 0, 50} << rgb(150, 50, 50);
        QTest::newRow("white and red stop at 255")
            << QStringList{"r", "g", "b", "白"} << QList<int>{200, 0, 0, 200} << rgb(255, 200, 200);
        QTest::newRow("amber is orange")
            << QStringList{"r", "g", "b", "w", "a"} << QList<int>{0, 0, 0, 0, 200} << rgb(200, 150, 0);
        QTest::newRow("dimmer scales the colour")
            << QStringList{"dimmer", "r", "g", "b"} << QList<int>{51, 255, 100, 0} << rgb(51, 20, 0);
        QTest::newRow("dimmer at 0 is dark")
            << QStringList{"d", "r", "g", "b"} << QList<int>{0, 255, 255, 255} << rgb(0, 0, 0);
        QTest::newRow("dimmer only is grey at its level")
            << QStringList{"调光"} << QList<int>{77} << rgb(77, 77, 77);
        QTest::newRow("moving head grey at its dimmer")
            << QStringList{"x", "y", "dimmer", "colour", "gobo"} << QList<int>{250, 240, 60, 200, 9}
            << rgb(60, 60, 60);
        QTest::newRow("no colour channels: highest level as grey")
            << QStringList{"", "x", "foo"} << QList<int>{12, 99, 40} << rgb(99, 99, 99);
        QTest::newRow("no remarks at all")
            << QStringList{"", "", "", ""} << QList<int>{0, 0, 180, 3} << rgb(180, 180, 180);
        QTest::newRow("only red channel") << QStringList{"r", "x"} << QList<int>{90, 255} << rgb(90, 0, 0);
        // When two channels share a role, the higher level counts for each component: red is
        // max(10, 70) = 70 and green is max(0, 5) = 5.
        QTest::newRow("two red channels: the higher counts")
            << QStringList{"r", "g", "b", "r", "g", "b"} << QList<int>{10, 0, 0, 70, 5, 0} << rgb(70, 5, 0);
        // Levels are clamped into range: -20 becomes 0 and 400 becomes 255.
        QTest::newRow("levels outside 0..255 are taken within it")
            << rgbRemarks << QList<int>{-20, 400, 255} << rgb(0, 255, 255);
        // When the list of levels is shorter than the remarks, the remaining channels count as 0.
        QTest::newRow("missing levels count as 0") << rgbRemarks << QList<int>{40} << rgb(40, 0, 0);
        QTest::newRow("no channels") << QStringList{} << QList<int>{} << rgb(0, 0, 0);
    }
    // Each row is run twice, once through int16 step cells and once through Long frame levels, so
    // both overloads of colour must give the same result.
    void colourFromRemarksAndLevels()
    {
        QFETCH(QStringList, remarks);
        QFETCH(QList<int>, levels);
        QFETCH(RgbColour, colour);
        const std::vector<QString> texts(remarks.begin(), remarks.end());
        // The channel count comes from the number of remarks alone, whatever the number of levels.
        const FixtureChannelRoles roles{std::span<const QString>(texts)};
        QCOMPARE(roles.channelCount(), int(texts.size()));
        std::vector<std::int16_t> cells;
        std::vector<Long> frameLevels;
        for (int l : levels) {
            // The int16 cast keeps -20 and 400 as they are, so the clamping under test happens
            // inside colour and not here.
            cells.push_back(std::int16_t(l));
            frameLevels.push_back(l);
        }
        QCOMPARE(roles.colour(std::span<const std::int16_t>(cells)), colour);
        QCOMPARE(roles.colour(std::span<const Long>(frameLevels)), colour);
    }

    void showFixturesInAStep()
    {
        auto show = std::make_unique<ShowData>();
        patchFixture(*show, 1, 1, 3);
        patchFixture(*show, 2, 4, 4);
        // Start address 0 leaves fixture 3 unpatched. It has remarks and a level of 255, yet
        // stepColour gives nullopt until a sync sees an address.
        patchFixture(*show, 3, 0, 3); // no address: not patched
        show->ChannelRemark[1][1] = "r";
        show->ChannelRemark[1][2] = "g";
        show->ChannelRemark[1][3] = "b";
        // Remarks past the channel count are not the fixture's.
        show->ChannelRemark[2][5] = "r";
        for (int c = 1; c <= 3; ++c)
            show->ChannelRemark[3][c] = show->ChannelRemark[1][c];
        show->ChannelValue(7, 1, 2, 1) = 200;
        show->ChannelValue(7, 1, 2, 3) = 100;
        show->ChannelValue(7, 2, 2, 2) = 60;
        // Channel 5 lies past fixture 2's four channels, so both its 250 and its "r" remark are
        // ignored. Fixture 2 therefore shows grey at 60, its highest level on its own channels.
        show->ChannelValue(7, 2, 2, 5) = 250;
        show->ChannelValue(7, 3, 2, 1) = 255;

        FixtureColours colours;
        colours.readPatch(*show);
        QCOMPARE(colours.stepColour(*show, 7, 1, 2), std::optional(rgb(200, 0, 100)));
        // Step 1 has no levels, so the result is black rather than nullopt. Fixture 57 is not
        // patched in this show, and step 211 also gives nullopt.
        QCOMPARE(colours.stepColour(*show, 7, 1, 1), std::optional(rgb(0, 0, 0)));
        QCOMPARE(colours.stepColour(*show, 7, 2, 2), std::optional(rgb(60, 60, 60)));
        QCOMPARE(colours.stepColour(*show, 7, 3, 2), std::nullopt);
        QCOMPARE(colours.stepColour(*show, 7, 57, 2), std::nullopt);
        QCOMPARE(colours.stepColour(*show, 7, 1, 211), std::nullopt);

        // A remark changed after the first read counts once the fixtures are synced again, and
        // only the changed fixture is read.
        QVERIFY(colours.sync(*show).none());
        // Changing only a remark leaves stepColour as it was, because the roles read by readPatch
        // are kept until sync runs.
        show->ChannelRemark[2][2] = "绿";
        QCOMPARE(colours.stepColour(*show, 7, 2, 2), std::optional(rgb(60, 60, 60)));
        // sync returns a bitset of size FixtureCount + 1, indexed by fixture number, with a bit
        // set for each fixture whose remarks or patch changed.
        std::bitset<FixtureCount + 1> two;
        two.set(2);
        QCOMPARE(colours.sync(*show), two);
        // After the sync, "绿" makes channel 2 green, and no other channel of fixture 2 has a
        // colour role, so its 60 gives 0,60,0.
        QCOMPARE(colours.stepColour(*show, 7, 2, 2), std::optional(rgb(0, 60, 0)));
        // A second sync with nothing changed reports no fixtures.
        QVERIFY(colours.sync(*show).none());

        // Unpatching and patching again are noticed as well.
        show->FixtureStartAddress[1] = 0;
        std::bitset<FixtureCount + 1> one;
        one.set(1);
        // Zeroing a start address counts as a change, and that fixture then has no step colour.
        QCOMPARE(colours.sync(*show), one);
        QCOMPARE(colours.stepColour(*show, 7, 1, 2), std::nullopt);
        show->FixtureStartAddress[3] = 20;
        std::bitset<FixtureCount + 1> three;
        three.set(3);
        // Giving fixture 3 an address brings in its remarks copied from fixture 1, so its 255 on
        // channel 1 reads as red.
        QCOMPARE(colours.sync(*show), three);
        QCOMPARE(colours.stepColour(*show, 7, 3, 2), std::optional(rgb(255, 0, 0)));
    }

    // frameColour reads the levels of a sent frame from the fixture's start address onward,
    // instead of reading the step levels.
    void showFixturesInAFrame()
    {
        auto show = std::make_unique<ShowData>();
        patchFixture(*show, 1, 10, 3);
        // Fixture 2 spans 511..513. The expected 40,50,60 means frameColour reads address 513 from
        // the frame as well.
        patchFixture(*show, 2, 511, 3); // reaches past 512
        for (int f = 1; f <= 2; ++f) {
            show->ChannelRemark[f][1] = "r";
            show->ChannelRemark[f][2] = "g";
            show->ChannelRemark[f][3] = "b";
        }
        PreviewFrame frame;
        frame.set(10, 1);
        frame.set(11, 2);
        frame.set(12, 3);
        frame.set(511, 40);
        frame.set(512, 50);
        frame.set(513, 60);
        FixtureColours colours;
        colours.readPatch(*show);
        QCOMPARE(colours.frameColour(*show, frame, 1), std::optional(rgb(1, 2, 3)));
        QCOMPARE(colours.frameColour(*show, frame, 2), std::optional(rgb(40, 50, 60)));
        // Fixture 3 is not patched in this show, so it has no frame colour.
        QCOMPARE(colours.frameColour(*show, frame, 3), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestFixtureColour)
#include "tst_fixture_colour.moc"
