// Tests of the scene window's button arrays: program numbers both ways, titles, families and
// the scene cells they toggle.
#include "scenes/scene_buttons.h"

#include <QTest>
#include <memory>

using namespace tz58;

// This registers the enum with Qt's meta-type system, which QTest::addColumn and QFETCH need for a
// data column of this type.
Q_DECLARE_METATYPE(SceneButtonArray)

class TestSceneButtons : public QObject
{
    Q_OBJECT
private slots:
    void programsAndTitles_data()
    {
        QTest::addColumn<SceneButtonArray>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("title");
        using A = SceneButtonArray;
        // The rows trace the program numbering. No-bass switch is 1..20 and its overlay 21..25.
        // Slow switch is 26..45 (index 3 gives 28) and its overlay 46..50. Fast is 51..70 with
        // overlay 71..75. Climax is 76..95 with overlay 96..100. Full overlay is 101..110, mic
        // shake 111..116, the special scenes 120..123 and the effect scenes 125..126.
        QTest::newRow("no bass 1") << A::NoBassSwitch << 1 << 1 << "无低音程序 1";
        QTest::newRow("no bass 20") << A::NoBassSwitch << 20 << 20 << "无低音程序 20";
        QTest::newRow("no bass overlay 1") << A::NoBassOverlay << 1 << 21 << "无低音程序 叠加 1";
        QTest::newRow("slow 3") << A::SlowSwitch << 3 << 28 << "慢拍程序 3";
        QTest::newRow("slow overlay 5") << A::SlowOverlay << 5 << 50 << "慢拍程序 叠加 5";
        QTest::newRow("fast 1") << A::FastSwitch << 1 << 51 << "快拍程序 1";
        QTest::newRow("fast overlay 2") << A::FastOverlay << 2 << 72 << "快拍程序 叠加 2";
        QTest::newRow("climax 20") << A::ClimaxSwitch << 20 << 95 << "高潮程序 20";
        QTest::newRow("climax overlay 5") << A::ClimaxOverlay << 5 << 100 << "高潮程序 叠加 5";
        QTest::newRow("full overlay 10") << A::FullOverlay << 10 << 110 << "全叠加 10";
        QTest::newRow("mic shake 1") << A::MicShake << 1 << 111 << "摇麦 1";
        QTest::newRow("mic shake 6") << A::MicShake << 6 << 116 << "摇麦 6";
        QTest::newRow("全关") << A::Special << 1 << 120 << "全关";
        QTest::newRow("静音") << A::Special << 4 << 123 << "静音";
        QTest::newRow("喝彩") << A::Effect << 1 << 125 << "喝彩";
        QTest::newRow("倒彩") << A::Effect << 2 << 126 << "倒彩";
    }
    void programsAndTitles()
    {
        QFETCH(SceneButtonArray, array);
        QFETCH(int, index);
        QFETCH(int, program);
        QFETCH(QString, title);
        using A = SceneButtonArray;
        // Each row checks four mappings: number, title, the reverse lookup back to array and
        // index, and the editor request.
        QCOMPARE(sceneProgramNumber(array, index), program);
        QCOMPARE(sceneProgramTitle(array, index), title);
        const auto button = sceneButtonForProgram(program);
        QVERIFY(button);
        QVERIFY(button->array == array);
        QCOMPARE(button->index, index);
        // The editor opens on the program as a press on its button opens it; the fixed and
        // effect scenes reset their trigger.
        const auto request = sceneProgramRequest(program);
        QVERIFY(request);
        QCOMPARE(request->title, title);
        QCOMPARE(request->program, program);
        // Only the Special and Effect arrays ask for the trigger reset.
        QCOMPARE(request->resetTrigger, array == A::Special || array == A::Effect);
    }

    void everyNumberBothWays()
    {
        // These are the numbers in -1..131 that belong to no button, including both ends of the
        // scanned range.
        const QList<int> reserved{0, 117, 118, 119, 124, 127, 128, 129, 130, 131, -1};
        int buttons = 0;
        for (int program = -1; program <= 131; ++program) {
            const auto button = sceneButtonForProgram(program);
            // A number has a button exactly when it is not reserved, and sceneProgramRequest
            // agrees with sceneButtonForProgram.
            QCOMPARE(!button, reserved.contains(program));
            QCOMPARE(!sceneProgramRequest(program), reserved.contains(program));
            if (button) {
                QCOMPARE(sceneProgramNumber(button->array, button->index), program);
                ++buttons;
            }
        }
        int total = 0;
        for (int a = 0; a < SceneButtonArrayCount; ++a)
            total += sceneButtonCount(SceneButtonArray(a));
        // The round trip means distinct numbers reach distinct buttons. Equal counts then mean
        // every button of every array is reached by some number.
        QCOMPARE(buttons, total);
    }

    void outsideTheArrays()
    {
        // Each call is just outside its array: NoBassOverlay has 5 buttons, indices start at 1,
        // and Effect has 2. All of them give 0.
        QCOMPARE(sceneProgramNumber(SceneButtonArray::NoBassOverlay, 6), 0);
        QCOMPARE(sceneProgramNumber(SceneButtonArray::MicShake, 0), 0);
        QCOMPARE(sceneProgramNumber(SceneButtonArray::Effect, 3), 0);
        // Special has four buttons, so index 5 has no title.
        QVERIFY(sceneProgramTitle(SceneButtonArray::Special, 5).isEmpty());
    }

    void familiesAndNames()
    {
        // The overlay arrays of the categories belong to the Program family, while full overlay
        // and mic shake each form their own family.
        QVERIFY(pressFamily(SceneButtonArray::ClimaxOverlay) == PressFamily::Program);
        QVERIFY(pressFamily(SceneButtonArray::FullOverlay) == PressFamily::FullOverlay);
        QVERIFY(pressFamily(SceneButtonArray::MicShake) == PressFamily::MicShake);
        QVERIFY(isCategoryArray(SceneButtonArray::NoBassSwitch));
        QVERIFY(!isCategoryArray(SceneButtonArray::FullOverlay));
        QVERIFY(isSceneProgramArray(SceneButtonArray::Effect));
        QVERIFY(!isSceneProgramArray(SceneButtonArray::MicShake));
        QCOMPARE(sceneButtonArrayName(SceneButtonArray::FastOverlay), QStringLiteral("Command程序F3叠加"));
        QCOMPARE(sceneButtonArrayName(SceneButtonArray::Special), QStringLiteral("Command特殊场景"));
    }

    void sceneCells()
    {
        auto show = std::make_unique<ShowData>();
        // sceneSlot(show, array, scene, index) points into that array's table at [scene][index].
        QCOMPARE(sceneSlot(*show, SceneButtonArray::NoBassSwitch, 5, 3), &show->SceneNoBassSwitch[5][3]);
        QCOMPARE(sceneSlot(*show, SceneButtonArray::SlowOverlay, 13, 5), &show->SceneSlowOverlay[13][5]);
        QCOMPARE(sceneSlot(*show, SceneButtonArray::FastSwitch, 1, 20), &show->SceneFastSwitch[1][20]);
        QCOMPARE(sceneSlot(*show, SceneButtonArray::ClimaxOverlay, 2, 1), &show->SceneClimaxOverlay[2][1]);
        // Full overlay has no slot in these tables; its picks are kept in SceneFullOverlay.
        QCOMPARE(sceneSlot(*show, SceneButtonArray::FullOverlay, 1, 1), nullptr);
        // Index 6 is past NoBassOverlay's five buttons, and scene 14 is past the 13 scenes, so
        // both give null.
        QCOMPARE(sceneSlot(*show, SceneButtonArray::NoBassOverlay, 1, 6), nullptr);
        QCOMPARE(sceneSlot(*show, SceneButtonArray::NoBassSwitch, 14, 1), nullptr);
    }
};

QTEST_APPLESS_MAIN(TestSceneButtons)
#include "tst_scene_buttons.moc"
