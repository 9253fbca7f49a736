// Tests of the fixture buttons and patch fields: marks and their colours, the two caption
// styles, left click, the right-click link rules in their order, "设置" with its refusals, and
// the key filter of the patch lists.
#include "../support/editor_fixture.h"
#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

// Checks how FixtureMarks and PatchController react to clicks and field edits on the patch laid
// out by patchSetup, where fixtures 4, 5 and 6 each break one patching rule. Tests read the
// outcome in three places: a fixture button's mark and caption, the context's CurrentFixture, and
// the view's patch fields and fader mask, which holds one '0' or '1' per fader. rightClick replays
// left clicks and then right clicks from its rows and compares the last refusal, so the rows also
// pin down the order in which link rules are tried. Declaring LinkRefusal and FixtureMark as
// metatypes lets them serve as QTest columns.
Q_DECLARE_METATYPE(LinkRefusal)
Q_DECLARE_METATYPE(FixtureMark)

namespace
{
// Program used by every editor test in this file.
constexpr int P = 20;

// Fixtures 1 and 2: 6 channels; 3: 8 channels; 4: 6 channels at address 0; 5: address 20 with
// 0 channels; 6: 6 channels at a negative address (as a loaded image may hold).
void patchSetup(EditorFixture &t)
{
    // The remarks of fixtures 1 and 2 become their button captions in the default style.
    patchFixture(*t.show, 1, 1, 6, QStringLiteral("摇头"));
    patchFixture(*t.show, 2, 7, 6, QStringLiteral("帕灯"));
    patchFixture(*t.show, 3, 13, 8);
    patchFixture(*t.show, 4, 0, 6);
    patchFixture(*t.show, 5, 20, 0);
    patchFixture(*t.show, 6, -3, 6);
    buildProgram(*t.show, P, 1);
    t.open(P);
}
} // namespace

class TestFixturePatch : public QObject
{
    Q_OBJECT
private slots:
    // Each of the four marks maps to its own fixed colour value.
    void markColours()
    {
        QCOMPARE(fixtureMarkColour(FixtureMark::Unpatched), 0x404040u);
        QCOMPARE(fixtureMarkColour(FixtureMark::Patched), 0xFFFFC0u);
        QCOMPARE(fixtureMarkColour(FixtureMark::Selected), 0x00FF00u);
        QCOMPARE(fixtureMarkColour(FixtureMark::Linked), 0xFFFF00u);
    }

    void captionsAndRepaint()
    {
        EditorFixture t;
        patchSetup(t);
        const FixtureMarks &marks = t.editor->fixtureMarks();
        QCOMPARE(marks.caption(1), QStringLiteral("摇头"));
        QCOMPARE(marks.mark(1), FixtureMark::Patched);
        // A fixture counts as patched only with a positive address and at least one channel:
        // address 0, zero channels and address -3 all show unpatched.
        QCOMPARE(marks.mark(4), FixtureMark::Unpatched);
        QCOMPARE(marks.mark(5), FixtureMark::Unpatched);
        QCOMPARE(marks.mark(6), FixtureMark::Unpatched);

        t.editor->patch().fixtureClicked(1);
        t.editor->patch().fixtureRightPressed(2);
        QCOMPARE(marks.mark(2), FixtureMark::Linked);
        // Address captions read "A<start> - T<count>", and switching style repaints every mark
        // from the patch alone, dropping the selected and linked colours.
        t.editor->patch().addressCaptionsClicked(true);
        QCOMPARE(marks.caption(1), QStringLiteral("A1 - T6"));
        QCOMPARE(marks.caption(5), QStringLiteral("A20 - T0"));
        QCOMPARE(marks.mark(1), FixtureMark::Patched);
        QCOMPARE(marks.mark(2), FixtureMark::Patched);
        // The faders still show the fixture clicked before.
        QCOMPARE(int(t.context.CurrentFixture), 1);
        // The mask still shows the 6 channels of fixture 1.
        QCOMPARE(t.view().faderMask(), QStringLiteral("11111100000000000000"));
        t.editor->patch().addressCaptionsClicked(false);
        QCOMPARE(marks.caption(2), QStringLiteral("帕灯"));
    }

    void leftClickOnPatchedFixture()
    {
        EditorFixture t;
        patchSetup(t);
        t.editor->patch().fixtureClicked(3);
        const FixtureMarks &marks = t.editor->fixtureMarks();
        QCOMPARE(marks.mark(3), FixtureMark::Selected);
        QCOMPARE(int(t.context.CurrentFixture), 3);
        // Fixture 3's 8 channels open faders 1 to 8, and the patch fields show its start address
        // and count.
        QCOMPARE(t.view().faderMask(), QStringLiteral("11111111000000000000"));
        QVERIFY(t.view().patch.enabled);
        QCOMPARE(t.view().patch.startAddress, QStringLiteral("13"));
        QCOMPARE(t.view().patch.channelCount, QStringLiteral("8"));

        // Another patched fixture: links go, the new one is selected.
        t.editor->patch().fixtureClicked(1);
        t.editor->patch().fixtureRightPressed(2);
        t.editor->patch().fixtureClicked(2);
        QCOMPARE(marks.mark(1), FixtureMark::Patched);
        QCOMPARE(marks.mark(2), FixtureMark::Selected);
        // Exactly one fixture is counted as selected after the links were dropped.
        QCOMPARE(marks.fun_灯具地址通道描述_选中数(), 1);
        QCOMPARE(t.view().patch.remark, QStringLiteral("帕灯"));
    }

    void leftClickOnUnpatchedFixture()
    {
        EditorFixture t;
        patchSetup(t);
        const FixtureMarks &marks = t.editor->fixtureMarks();
        // None selected: the fields open for it, no column shows.
        t.editor->patch().fixtureClicked(5);
        QCOMPARE(int(t.context.CurrentFixture), 5);
        QVERIFY(t.view().patch.enabled);
        QCOMPARE(t.view().patch.startAddress, QStringLiteral("20"));
        // Fixture 5 has 0 channels, so no fader column opens.
        QCOMPARE(t.view().faderMask(), QString(20, QLatin1Char('0')));
        // One selected: its green mark stays and the columns follow the clicked fixture.
        t.editor->patch().fixtureClicked(1);
        // Clicking unpatched fixture 4 while fixture 1 is selected keeps that selection, and the
        // mask follows fixture 4's 6 channels.
        t.editor->patch().fixtureClicked(4);
        QCOMPARE(marks.mark(1), FixtureMark::Selected);
        QCOMPARE(int(t.context.CurrentFixture), 4);
        QCOMPARE(t.view().faderMask(), QStringLiteral("11111100000000000000"));
    }

    // Refusals: no current fixture gives NoCurrentFixture, a target with address 0 or no channels
    // gives NotPatched, no single selected fixture gives NotOneSelected, a channel count other
    // than the selection's gives ChannelCountDiffers, and the selected fixture itself gives
    // IsSelected; a second right click on a linked fixture unlinks it.
    void rightClick_data()
    {
        QTest::addColumn<QList<int>>("leftClicks");
        QTest::addColumn<QList<int>>("rightClicks"); // the last one is checked
        QTest::addColumn<LinkRefusal>("refusal");
        QTest::addColumn<FixtureMark>("mark");

        QTest::newRow("allowed") << QList<int>{1} << QList<int>{2} << LinkRefusal::None
                                 << FixtureMark::Linked;
        QTest::newRow("twice unlinks")
            << QList<int>{1} << QList<int>{2, 2} << LinkRefusal::None << FixtureMark::Patched;
        QTest::newRow("no current fixture")
            << QList<int>{} << QList<int>{2} << LinkRefusal::NoCurrentFixture << FixtureMark::Patched;
        QTest::newRow("no address") << QList<int>{1} << QList<int>{4} << LinkRefusal::NotPatched
                                    << FixtureMark::Unpatched;
        QTest::newRow("no channels") << QList<int>{1} << QList<int>{5} << LinkRefusal::NotPatched
                                     << FixtureMark::Unpatched;
        QTest::newRow("none selected")
            << QList<int>{4} << QList<int>{2} << LinkRefusal::NotOneSelected << FixtureMark::Patched;
        QTest::newRow("other channel count")
            << QList<int>{1} << QList<int>{3} << LinkRefusal::ChannelCountDiffers << FixtureMark::Patched;
        QTest::newRow("the selected fixture")
            << QList<int>{1} << QList<int>{1} << LinkRefusal::IsSelected << FixtureMark::Selected;
        // The rules are tested in order: the first that fails is the one reported.
        QTest::newRow("no current fixture before unpatched")
            << QList<int>{} << QList<int>{5} << LinkRefusal::NoCurrentFixture << FixtureMark::Unpatched;
        QTest::newRow("unpatched before the channel count")
            << QList<int>{3} << QList<int>{5} << LinkRefusal::NotPatched << FixtureMark::Unpatched;
        QTest::newRow("none selected before the channel count")
            << QList<int>{4} << QList<int>{3} << LinkRefusal::NotOneSelected << FixtureMark::Patched;
        // A negative address is not 0: the rule lets it be linked although it shows unpatched.
        QTest::newRow("negative address")
            << QList<int>{1} << QList<int>{6} << LinkRefusal::None << FixtureMark::Linked;
        // An unpatched current fixture with one other fixture selected may gather links.
        QTest::newRow("current fixture unpatched")
            << QList<int>{1, 4} << QList<int>{2} << LinkRefusal::None << FixtureMark::Linked;
    }
    void rightClick()
    {
        QFETCH(QList<int>, leftClicks);
        QFETCH(QList<int>, rightClicks);
        QFETCH(LinkRefusal, refusal);
        QFETCH(FixtureMark, mark);
        EditorFixture t;
        patchSetup(t);
        // CurrentFixture is cleared so that rows without left clicks really start with no current
        // fixture.
        t.context.CurrentFixture = 0;
        for (int f : leftClicks)
            t.editor->patch().fixtureClicked(f);
        LinkRefusal last = LinkRefusal::None;
        for (int f : rightClicks)
            last = t.editor->patch().fixtureRightPressed(f);
        QCOMPARE(last, refusal);
        // The mark checked is the one of the last right-clicked fixture.
        QCOMPARE(t.editor->fixtureMarks().mark(rightClicks.last()), mark);
    }

    // Accepted input: start 0..512 and count up to 20, after trimming blanks and rounding (12.4
    // gives 12, 6.6 gives 7); hex letters, empty text and negatives are refused.
    void set_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("storedStart");
        QTest::addColumn<int>("storedCount");

        QTest::newRow("513") << "513"
                             << "6" << false << 0 << 0;
        QTest::newRow("21 channels") << "12"
                                     << "21" << false << 0 << 0;
        QTest::newRow("hex letter") << "1A"
                                    << "6" << false << 0 << 0;
        QTest::newRow("empty start") << ""
                                     << "6" << false << 0 << 0;
        QTest::newRow("empty count") << "12"
                                     << "" << false << 0 << 0;
        QTest::newRow("negative start") << "-1"
                                        << "6" << false << 0 << 0;
        QTest::newRow("negative count") << "12"
                                        << "-2" << false << 0 << 0;
        QTest::newRow("512 and 20") << "512"
                                    << "20" << true << 512 << 20;
        QTest::newRow("start 0") << "0"
                                 << "8" << true << 0 << 8;
        QTest::newRow("rounded") << "12.4"
                                 << "6.6" << true << 12 << 7;
        QTest::newRow("blanks") << " 40 "
                                << " 3" << true << 40 << 3;
    }
    void set()
    {
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(bool, stored);
        QFETCH(int, storedStart);
        QFETCH(int, storedCount);
        EditorFixture t;
        patchSetup(t);
        t.editor->patch().fixtureClicked(1);
        // Clicking 1 and then 2 leaves fixture 2 both selected and current.
        t.editor->patch().fixtureClicked(2); // the patched fixture edited
        PatchController &patch = t.editor->patch();
        patch.startAddressEdited(start);
        patch.channelCountEdited(count);
        patch.remarkEdited(QStringLiteral("新"));
        // setPressed returns the message to show, empty on success.
        const QString message = patch.setPressed();
        if (!stored) {
            QCOMPARE(message, QString::fromUtf8(EditorText::InputError));
            // On a refusal both fields reset to "0", and the stored patch, remark included, is
            // left as it was.
            QCOMPARE(t.view().patch.startAddress, QStringLiteral("0"));
            QCOMPARE(t.view().patch.channelCount, QStringLiteral("0"));
            QCOMPARE(int(t.show->FixtureStartAddress[2]), 7);
            QCOMPARE(int(t.show->FixtureChannelCount[2]), 6);
            QCOMPARE(t.show->FixtureRemark[2], QStringLiteral("帕灯"));
            QCOMPARE(t.editor->fixtureMarks().mark(2), FixtureMark::Selected);
            return;
        }
        QVERIFY(message.isEmpty());
        QCOMPARE(int(t.show->FixtureStartAddress[2]), storedStart);
        QCOMPARE(int(t.show->FixtureChannelCount[2]), storedCount);
        QCOMPARE(t.show->FixtureRemark[2], QStringLiteral("新"));
        QCOMPARE(int(t.context.CurrentFixture), 2);
        QVERIFY(t.view().patch.enabled);
        // After a successful set no fader column shows.
        QCOMPARE(t.view().faderMask(), QString(20, QLatin1Char('0')));
        // Start 0 is stored, yet it leaves the fixture marked unpatched.
        const FixtureMark expected = storedStart > 0 ? FixtureMark::Patched : FixtureMark::Unpatched;
        QCOMPARE(t.editor->fixtureMarks().mark(2), expected);
        QCOMPARE(t.editor->fixtureMarks().caption(2), QStringLiteral("新"));
    }

    // With no current fixture, set does nothing: no message, and the field keeps its text
    // unchecked.
    void setWithoutCurrentFixture()
    {
        EditorFixture t;
        patchSetup(t);
        t.context.CurrentFixture = 0;
        t.editor->patch().startAddressEdited(QStringLiteral("999"));
        QVERIFY(t.editor->patch().setPressed().isEmpty());
        QCOMPARE(t.view().patch.startAddress, QStringLiteral("999"));
    }

    // Digits, hex letters in either case, Backspace and Enter pass the filter; any other key,
    // Ctrl+V included, is refused.
    void patchFieldKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << int('0') << true;
        QTest::newRow("9") << int('9') << true;
        QTest::newRow("a") << int('a') << true;
        QTest::newRow("F") << int('F') << true;
        QTest::newRow("g") << int('g') << false;
        QTest::newRow("minus") << int('-') << false;
        QTest::newRow("point") << int('.') << false;
        QTest::newRow("blank") << int(' ') << false;
        QTest::newRow("Backspace") << KeyBackspace << true;
        QTest::newRow("Enter") << KeyEnter << true;
        QTest::newRow("Ctrl+V") << KeyCtrlV << false;
    }
    void patchFieldKeys()
    {
        QFETCH(int, code);
        QFETCH(bool, accepted);
        // patchFieldKey is static, so no editor is needed.
        QCOMPARE(PatchController::patchFieldKey(code), accepted);
    }
};

// Runs the slots under a QCoreApplication; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFixturePatch)
#include "tst_fixture_patch.moc"
