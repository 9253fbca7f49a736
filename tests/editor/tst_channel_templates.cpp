// Tests of the channel templates: a pick fills the current fixture's remarks and those of its
// linked fixtures, keeps the remarks past the template, and lets the palette, the XY pad and
// the fixture colours find their channels.
#include "../support/editor_fakes.h"
#include "../support/editor_fixture.h"
#include "editor/channel_templates.h"
#include "editor/colour_palette.h"
#include "editor/xy_pad.h"
#include "pictures/fixture_colour.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

namespace
{
// Sets up fixtures with EditorFixture, patchFixture and buildProgram, opens program P, then drives
// the editor's patch controller and checks both the ShowData remark table and the EditorView fader
// boxes. A pick acts on the clicked fixture and on the fixtures linked to it by a right press, so
// the editor tests click a fixture before they pick. holds() is tested on its own, apart from the
// editor. The last test feeds picked remarks into ColourPalette, FixtureColours and XYPad through
// ViewBoxes. P is the program number the editor tests open.
constexpr int P = 9;

// The remark and value boxes as the editor's view holds them.
struct ViewBoxes final : FaderBoxTexts {
    // Holds a reference, so the EditorView must outlive the boxes. The view is read at each call,
    // so remarks written after construction, such as those from a later pick, are seen.
    explicit ViewBoxes(const EditorView &view) : view(view) {}
    const EditorView &view;
    // Channel numbers index faders directly, the same way the tests read faders[1] for channel 1.
    QString channelLabel(int c) const override { return view.faders[std::size_t(c)].remark; }
    QString valueText(int c) const override { return view.faders[std::size_t(c)].valueText; }
};

// Collects channels 1..count of fixture f in order, so list position 0 holds channel 1. Channels
// past count are left out, which lets rows compare only the patched channels.
QStringList remarksOf(const ShowData &show, int f, int count)
{
    QStringList out;
    for (int c = 1; c <= count; ++c)
        out.append(show.ChannelRemark[f][c]);
    return out;
}

// Turns a template name into its position in ChannelTemplates::names(). A name not in the list
// gives -1 from indexOf, and the editor and holds() receive that -1 unchanged.
int templateIndex(const char *name)
{
    return int(ChannelTemplates::names().indexOf(QString::fromUtf8(name)));
}
} // namespace

class TestChannelTemplates : public QObject
{
    Q_OBJECT
private slots:
    // Each row names a template, the channel count each fixture is patched with, and the remarks
    // expected afterwards. Channels past the template's length keep the 自定 remark written before
    // the pick, and a two-channel fixture takes only the template's first two remarks.
    void pickFillsCurrentAndLinkedFixtures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QStringList>("remarks");
        const QString own = QStringLiteral("自定");
        QTest::newRow("RGB keeps the later remarks") << "RGB" << 5 << QStringList{"r", "g", "b", own, own};
        QTest::newRow("RGBW") << "RGBW" << 5 << QStringList{"r", "g", "b", "w", own};
        QTest::newRow("RGBWA") << "RGBWA" << 5 << QStringList{"r", "g", "b", "w", "a"};
        QTest::newRow("dimmer and RGB") << "调光+RGB" << 5 << QStringList{"调光", "r", "g", "b", own};
        QTest::newRow("moving head") << "摇头灯" << 6 << QStringList{"x", "y", "调光", "颜色", "图案", own};
        QTest::newRow("single dimmer") << "单路调光" << 2 << QStringList{"调光", own};
        QTest::newRow("fixture shorter than the template") << "RGBWA" << 2 << QStringList{"r", "g"};
    }
    void pickFillsCurrentAndLinkedFixtures()
    {
        QFETCH(QString, name);
        QFETCH(int, channels);
        QFETCH(QStringList, remarks);
        EditorFixture t;
        for (int f : {1, 2, 3}) {
            // Fixture f is patched at 1 + 20*f (21, 41, 61) with the row's channel count. Every
            // channel starts with the 自定 remark, so untouched channels can be told apart.
            patchFixture(*t.show, f, 1 + 20 * f, channels);
            for (int c = 1; c <= channels; ++c)
                t.show->ChannelRemark[f][c] = QStringLiteral("自定");
        }
        buildProgram(*t.show, P, 2);
        t.open(P);
        // Fixture 1 becomes current and fixture 2 is linked to it. Fixture 3 stays unlinked as the
        // control whose remarks must not change.
        t.editor->patch().fixtureClicked(1);
        QCOMPARE(t.editor->patch().fixtureRightPressed(2), LinkRefusal::None);

        QVERIFY(t.editor->patch().channelTemplatePicked(templateIndex(name.toUtf8().constData())));
        QCOMPARE(remarksOf(*t.show, 1, channels), remarks);
        QCOMPARE(remarksOf(*t.show, 2, channels), remarks);
        // The fixtures hold the template, so its name can stay on show; the other one does not.
        const int index = templateIndex(name.toUtf8().constData());
        QVERIFY(ChannelTemplates::holds(index, remarksOf(*t.show, 1, channels)));
        QVERIFY(!ChannelTemplates::holds(index, remarksOf(*t.show, 3, channels)));
        // The fixture that is not linked keeps its remarks.
        QCOMPARE(remarksOf(*t.show, 3, channels), QStringList(channels, QStringLiteral("自定")));
        // The remark boxes show the new remarks.
        for (int c = 1; c <= channels; ++c)
            QCOMPARE(t.view().faders[std::size_t(c)].remark, remarks[c - 1]);
        // They survive the refresh of another step.
        t.editor->steps().nextStep();
        // nextStep refreshes the view for step 2, and that refresh clears remarks on channels a
        // fixture lacks. Here every remarked channel is patched, so the remarks stay.
        QCOMPARE(remarksOf(*t.show, 1, channels), remarks);
    }

    // The rows show that holds compares only as far as both lists reach. Extra remarks or a
    // shorter list still hold. A changed remark, another template's remarks, an empty list or an
    // unfound name do not.
    void holdsTheTemplate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("remarks");
        QTest::addColumn<bool>("holds");
        QTest::newRow("as written") << "RGB" << QStringList{"r", "g", "b"} << true;
        QTest::newRow("later remarks are the fixture's own")
            << "RGB" << QStringList{"r", "g", "b", "x"} << true;
        QTest::newRow("shorter fixture") << "RGBWA" << QStringList{"r", "g"} << true;
        QTest::newRow("a remark changed since") << "RGB" << QStringList{"r", "x", "b"} << false;
        QTest::newRow("another template") << "RGBW" << QStringList{"调光", "r", "g", "b"} << false;
        QTest::newRow("no channels") << "RGB" << QStringList{} << false;
        QTest::newRow("no template") << "" << QStringList{"r"} << false;
    }
    void holdsTheTemplate()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, remarks);
        QFETCH(bool, holds);
        QCOMPARE(ChannelTemplates::holds(templateIndex(name.toUtf8().constData()), remarks), holds);
    }

    // Rows cover each way a pick finds nothing to fill: no current fixture, a current fixture with
    // zero channels, an index one past the table's end, and an index below zero.
    void nothingToFill_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("index");
        QTest::newRow("no fixture clicked") << 0 << 0;
        QTest::newRow("fixture without channels") << 4 << 0;
        QTest::newRow("index past the table") << 1 << int(ChannelTemplates::all().size());
        QTest::newRow("negative index") << 1 << -1;
    }
    void nothingToFill()
    {
        QFETCH(int, clicked);
        QFETCH(int, index);
        EditorFixture t;
        // Fixture 1 has three channels and a remark on channel 1 that must survive. Fixture 4 is
        // patched with zero channels.
        patchFixture(*t.show, 1, 1, 3);
        patchFixture(*t.show, 4, 10, 0);
        t.show->ChannelRemark[1][1] = QStringLiteral("mine");
        buildProgram(*t.show, P, 1);
        t.open(P);
        if (clicked > 0)
            t.editor->patch().fixtureClicked(clicked);
        // A refused pick returns false and writes nothing, which is checked on the first remark of
        // both fixtures.
        QVERIFY(!t.editor->patch().channelTemplatePicked(index));
        QCOMPARE(t.show->ChannelRemark[1][1], QStringLiteral("mine"));
        QCOMPARE(t.show->ChannelRemark[4][1], QString());
    }

    void templatesWorkWithThePaletteThePadAndTheColours()
    {
        EditorFixture t;
        // Fixture 1 gets four channels for 调光+RGB (调光, r, g, b), and fixture 2 gets five for 摇头灯
        // (x, y, 调光, 颜色, 图案).
        patchFixture(*t.show, 1, 1, 4);
        patchFixture(*t.show, 2, 10, 5);
        buildProgram(*t.show, P, 1);
        t.open(P);
        const ViewBoxes boxes(t.view());

        t.editor->patch().fixtureClicked(1);
        QVERIFY(t.editor->patch().channelTemplatePicked(templateIndex("调光+RGB")));
        // Swatch 1 is red (255, 0, 0). With r, g and b on channels 2 to 4, the palette writes 255
        // to channel 2 and 0 to channels 3 and 4, leaving the dimmer on channel 1 alone.
        QCOMPARE(ColourPalette::applySwatch(1, boxes), (ValueBoxWrites{{2, "255"}, {3, "0"}, {4, "0"}}));
        // The dimmer is set by hand to 255, then the swatch writes go through the session as if
        // typed, so the show data holds the levels before FixtureColours reads them.
        t.editor->session().valueBoxChanged(1, QStringLiteral("255"));
        for (const ValueBoxWrite &w : ColourPalette::applySwatch(1, boxes))
            t.editor->session().valueBoxChanged(w.channel, w.text);
        FixtureColours colours;
        // The colours read the patch first; stepColour for (P, 1, 1) then gives full red from the
        // dimmer and r, g, b levels just written.
        colours.readPatch(*t.show);
        QCOMPARE(colours.stepColour(*t.show, P, 1, 1), std::optional(RgbColour{255, 0, 0}));

        t.editor->patch().fixtureClicked(2);
        QVERIFY(t.editor->patch().channelTemplatePicked(templateIndex("摇头灯")));
        XYPad pad;
        // The pad finds its channels from the x and y remarks the pick wrote to channels 1 and 2
        // of fixture 2, read through the same ViewBoxes created before that pick.
        QVERIFY(pad.fun_xy选择(boxes).has_value());
        QCOMPARE(pad.XChannel(), 1);
        QCOMPARE(pad.YChannel(), 2);
    }
};

QTEST_GUILESS_MAIN(TestChannelTemplates)
#include "tst_channel_templates.moc"
