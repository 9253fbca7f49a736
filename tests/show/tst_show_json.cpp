// Tests of the JSON interchange: the mapping in both directions, the checks of the import with
// the exact fault path and text, partial imports, and round trips through the device image.
#include "show/show_json.h"

#include "show/device_image.h"
#include "show/show_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tz58;

namespace
{

// A show that uses every part of the format: 20-channel fixtures, addresses above 255, labels
// with Chinese text, characters that need escaping and a lone surrogate, fades on both channel
// ranges, several programs, scenes, settings and reserved bytes.
DeviceImage::ReservedSettings richReserved()
{
    DeviceImage::ReservedSettings r{};
    // The multiplier 37 is odd, so the 63 indices give 63 different bytes, and a byte that is
    // dropped, moved or zeroed on the way through shows up as a mismatch. Index 0 holds 5 and
    // index 62 holds (62*37+5)%256 = 251.
    for (int i = 0; i < DeviceImage::ReservedSettingsCount; ++i)
        r[i] = std::uint8_t((i * 37 + 5) % 256);
    return r;
}

std::unique_ptr<ShowData> richShow()
{
    // The caller owns the show through the returned pointer; the tests dereference it for every
    // export and compare.
    auto show = std::make_unique<ShowData>();
    ShowData &s = *show;
    s.reservedSettings = richReserved();
    // Fixture 1 sits at the lowest address with 6 channels. Only channels 1 to 4 get remarks, so
    // channels 5 and 6 must come out as empty strings in the export.
    s.FixtureStartAddress[1] = 1;
    s.FixtureChannelCount[1] = 6;
    s.FixtureRemark[1] = QStringLiteral("前灯");
    s.ChannelRemark[1][1] = QStringLiteral("红");
    // A quote and a backslash, which the export has to escape as \" and \\.
    s.ChannelRemark[1][2] = QStringLiteral("绿\"\\");
    s.ChannelRemark[1][3] = QStringLiteral("b\n\t");
    // U+FFFF is a valid single code unit, so the export writes it as raw UTF-8 bytes EF BF BF
    // rather than as an escape.
    s.ChannelRemark[1][4] = QStringLiteral("é°") + QChar(0xFFFF);
    // An address above 255, so a start address cannot travel through a single byte.
    s.FixtureStartAddress[2] = 300;
    s.FixtureChannelCount[2] = 20;
    s.FixtureRemark[2] = QStringLiteral("摇头灯 A");
    s.ChannelRemark[2][20] = QString(QChar(0xD800)) + QStringLiteral("x😀");
    // 512 is the top of the 0..512 address range the import accepts.
    s.FixtureStartAddress[56] = 512;
    s.FixtureChannelCount[56] = 17;
    s.FixtureRemark[56] = QString(QChar(0x0001)) + QStringLiteral("end");
    s.FixtureStartAddress[5] = 0; // channels but no address: not patched
    s.FixtureChannelCount[5] = 8;
    s.FixtureRemark[5] = QStringLiteral("备用");
    s.FixtureRemark[3] = QStringLiteral("这是一个很长的灯具备注文字"); // an image keeps 10 characters

    // Program 1 has three steps. The loop gives each step field a value that depends on the step,
    // so step 2 exports duration 20, repeatToStep 1, repeatCount 2, bassMode 2 and the only
    // nonzero bass overlay index.
    s.ProgramStepCount[1] = 3;
    s.ProgramRunMode[1] = 1;
    s.ProgramTrigger[1] = 2;
    for (int st = 1; st <= 3; ++st) {
        s.StepDuration[1][st] = Integer(10 * st);
        s.StepRepeatToStep[1][st] = Integer(st - 1);
        s.StepRepeatCount[1][st] = Integer(st);
        s.StepBassMode[1][st] = Integer(st % 4);
        s.StepBassOverlayIndex[1][st] = Integer(st == 2 ? 1 : 0);
        for (int c = 1; c <= 6; ++c)
            s.ChannelValue(1, 1, st, c) = std::int16_t((st * 40 + c * 7) % 256);
        for (int c = 1; c <= 20; ++c)
            s.ChannelValue(1, 2, st, c) = std::int16_t(c == 4 ? 0 : (st * 11 + c * 13) % 256);
        // The last channel of the last fixture is at full level in every step.
        s.ChannelValue(1, 56, st, 17) = 255;
    }
    s.ChannelFade(1, 1, 1, 1) = 1;
    s.ChannelFade(1, 1, 3, 6) = 1;
    s.ChannelFade(1, 2, 2, 4) = 1; // level 0 but fading
    s.ChannelFade(1, 2, 2, 16) = 1;
    s.ChannelFade(1, 2, 2, 18) = 5; // channels 17..20 carry the cell as it is
    s.ChannelFade(1, 56, 3, 17) = 1;
    // Program 77 has a single step whose only level and fade are on fixture 2.
    s.ProgramStepCount[77] = 1;
    s.StepDuration[77][1] = 250;
    s.ChannelValue(77, 2, 1, 1) = 255;
    s.ChannelFade(77, 2, 1, 1) = 1;
    // Program 130, the last number allowed, has two steps with durations and no levels or fades.
    s.ProgramStepCount[130] = 2;
    s.StepDuration[130][1] = 1;
    s.StepDuration[130][2] = 2;
    // Program 120 has a trigger but no steps, so its entry still has to carry the trigger.
    s.ProgramTrigger[120] = 1;

    // Scene values sit in the first and last of the 20 switch slots and in the fifth overlay slot.
    // Scenes 1 and 13 are the ends of the 1..13 range.
    s.SceneNoBassSwitch[1][1] = 1;
    s.SceneNoBassSwitch[1][20] = 20;
    s.SceneNoBassOverlay[1][5] = 25;
    s.SceneSlowSwitch[3][2] = 27;
    s.SceneSlowOverlay[3][1] = 46;
    s.SceneFastSwitch[7][20] = 70;
    s.SceneFastOverlay[7][3] = 73;
    s.SceneClimaxSwitch[13][1] = 76;
    s.SceneClimaxOverlay[13][5] = 100;
    // The full overlay has five slots, so scene 13 must export as [10, 0, 2, 0, 0].
    s.SceneFullOverlay[13][1] = 10;
    s.SceneFullOverlay[13][3] = 2;
    s.SceneMicShakeProgram[2] = 6;
    s.SceneMicShakeOverlay[2] = 1;
    s.SceneMicShakeStay[12] = 1;

    s.MicShakeDetectTime = 30;
    s.MicShakeMode = 1;
    s.PowerOnScene = 14;
    // Two fans, the most the import allows. Fan 2 sets only its address and close level, so its
    // other levels stay zero.
    s.FanAddress[1] = 300;
    s.FanPowerOnLevel[1] = 1;
    s.FanOpenLevel[1] = 255;
    s.FanCloseLevel[1] = 3;
    s.FanAddress[2] = 512;
    s.FanCloseLevel[2] = 9;
    s.AirConAddress = 511;
    s.AirConChannelCount = 5;
    s.AirConPowerOnState = 3;
    // With five air-con channels, the high levels run 251..255 and end exactly at the 0..255
    // limit.
    for (int c = 1; c <= AirConChannelMax; ++c) {
        s.AirConOffLevels[c] = c;
        s.AirConLowLevels[c] = 10 + c;
        s.AirConMidLevels[c] = 100 + c;
        s.AirConHighLevels[c] = 250 + c;
    }
    return show;
}

QJsonObject parsed(const QByteArray &json)
{
    // On invalid JSON this warns and still returns doc.object(), an empty object, so the calling
    // test fails on its first field check rather than here.
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError)
        qWarning("export is not valid JSON: %s", qPrintable(e.errorString()));
    return doc.object();
}

QByteArray withHead(const char *body)
{
    // The head carries the two required keys. An empty body adds no comma, so withHead("") is
    // {"format": "tz58-show", "version": 1}, and withHead(R"("extra": 1)") appends ", "extra": 1"
    // before the closing brace.
    return QByteArray(R"({"format": "tz58-show", "version": 1)") + (*body ? ", " : "") + body + "}";
}

// Fixture 12 patched with 6 channels, as the base for step and level cases.
QByteArray withProgram(const char *program)
{
    // Fixture 11 is never patched here, which the unpatched-level case relies on.
    return withHead(QByteArray(R"("fixtures": [{"fixture": 12, "startAddress": 100, "channelCount": 6}], )"
                               R"("programs": [)") +
                    program + "]");
}

QByteArray exportOf(const QByteArray &json)
{
    // On a failed import this returns an empty array, so a later comparison with a real export
    // fails. Callers check for emptiness first.
    const ShowJsonImport imported = ShowJson::importShow(json);
    if (!imported.ok()) {
        qWarning("import failed: %s", qPrintable(imported.error));
        return QByteArray();
    }
    return ShowJson::exportShow(*imported.show);
}

} // namespace

// Each private slot is one test run by QTest. The _data slot feeds badInputIsNamedByPath one row
// per faulty document.
class TestShowJson : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesEveryEntryInNumberOrder()
    {
        const auto show = richShow();
        const QByteArray json = ShowJson::exportShow(*show);
        // Exporting the same show twice must give identical bytes, so any later byte comparison of
        // exports is meaningful.
        QCOMPARE(ShowJson::exportShow(*show), json);
        const QJsonObject root = parsed(json);
        QCOMPARE(root.value("format").toString(), QStringLiteral("tz58-show"));
        QCOMPARE(root.value("version").toInt(), 1);

        const QJsonArray fixtures = root.value("fixtures").toArray();
        // All 56 fixtures are listed even though only a few are set, and the loop checks they come
        // in number order.
        QCOMPARE(fixtures.size(), 56);
        for (int f = 0; f < 56; ++f)
            QCOMPARE(fixtures.at(f).toObject().value("fixture").toInt(), f + 1);
        // Index 1 is fixture 2, because entries are in number order starting at fixture 1.
        const QJsonObject f2 = fixtures.at(1).toObject();
        QCOMPARE(f2.value("startAddress").toInt(), 300);
        QCOMPARE(f2.value("channelCount").toInt(), 20);
        QCOMPARE(f2.value("remark").toString(), QStringLiteral("摇头灯 A"));
        QCOMPARE(f2.value("channelRemarks").toArray().size(), 20);
        QCOMPARE(f2.value("channelRemarks").toArray().at(19).toString(),
                 QString(QChar(0xD800)) + QStringLiteral("x😀"));
        QCOMPARE(fixtures.at(0).toObject().value("channelRemarks").toArray().at(1).toString(),
                 QStringLiteral("绿\"\\"));
        // Unpatched fixtures keep their remark but list no channel remarks.
        QCOMPARE(fixtures.at(4).toObject().value("remark").toString(), QStringLiteral("备用"));
        // Fixture 5 keeps its channel count of 8. It is unpatched only because its address is 0.
        QCOMPARE(fixtures.at(4).toObject().value("channelCount").toInt(), 8);
        QVERIFY(fixtures.at(4).toObject().value("channelRemarks").toArray().isEmpty());

        const QJsonArray programs = root.value("programs").toArray();
        // Every one of the 130 programs is written, including those without steps.
        QCOMPARE(programs.size(), 130);
        for (int p = 0; p < 130; ++p)
            QCOMPARE(programs.at(p).toObject().value("program").toInt(), p + 1);
        const QJsonObject p1 = programs.at(0).toObject();
        QCOMPARE(p1.value("runMode").toInt(), 1);
        QCOMPARE(p1.value("trigger").toInt(), 2);
        const QJsonArray steps = p1.value("steps").toArray();
        QCOMPARE(steps.size(), 3);
        const QJsonObject step2 = steps.at(1).toObject();
        QCOMPARE(step2.value("duration").toInt(), 20);
        QCOMPARE(step2.value("repeatToStep").toInt(), 1);
        QCOMPARE(step2.value("repeatCount").toInt(), 2);
        QCOMPARE(step2.value("bassMode").toInt(), 2);
        QCOMPARE(step2.value("bassOverlayIndex").toInt(), 1);
        const QJsonObject levels = step2.value("levels").toObject();
        // QJsonObject returns keys sorted, so this checks which fixtures get a row, not the
        // written order. Only fixtures 1, 2 and 56 are patched: fixture 5 has no address and
        // fixture 3 has no channels.
        QCOMPARE(levels.keys(), QStringList({"1", "2", "56"}));
        QCOMPARE(levels.value("1").toArray().size(), 6);
        QCOMPARE(levels.value("2").toArray().size(), 20);
        QCOMPARE(levels.value("56").toArray().size(), 17);
        // 87, from the value rule in richShow.
        QCOMPARE(levels.value("1").toArray().at(0).toInt(), (2 * 40 + 7) % 256);
        QCOMPARE(levels.value("2").toArray().at(19).toInt(), (2 * 11 + 20 * 13) % 256);
        // Fade rows are 0-based, so channel 4 is index 3, channel 16 is index 15 and channel 18 is
        // index 17. Index 17 carries the 5 unchanged.
        const QJsonArray fades2 = step2.value("fades").toObject().value("2").toArray();
        QCOMPARE(fades2.at(3).toInt(), 1);
        QCOMPARE(fades2.at(15).toInt(), 1);
        QCOMPARE(fades2.at(17).toInt(), 5);
        QCOMPARE(fades2.at(0).toInt(), 0);
        // Program 2 was never set and exports an empty steps array.
        QVERIFY(programs.at(1).toObject().value("steps").toArray().isEmpty());
        QCOMPARE(programs.at(119).toObject().value("trigger").toInt(), 1);

        const QJsonArray scenes = root.value("scenes").toArray();
        // All 13 scenes are written. Scene 13 is at index 12.
        QCOMPARE(scenes.size(), 13);
        const QJsonObject s13 = scenes.at(12).toObject();
        QCOMPARE(s13.value("scene").toInt(), 13);
        // Switch arrays always have all 20 slots, with the unset ones written as zeros.
        QCOMPARE(s13.value("climaxSwitch").toArray().size(), 20);
        QCOMPARE(s13.value("climaxSwitch").toArray().at(0).toInt(), 76);
        QCOMPARE(s13.value("climaxOverlay").toArray().at(4).toInt(), 100);
        QCOMPARE(s13.value("fullOverlay").toArray(), QJsonArray({10, 0, 2, 0, 0}));
        QCOMPARE(scenes.at(1).toObject().value("micShakeProgram").toInt(), 6);
        QCOMPARE(scenes.at(1).toObject().value("micShakeOverlay").toInt(), 1);

        const QJsonObject settings = root.value("settings").toObject();
        QCOMPARE(settings.value("powerOnScene").toInt(), 14);
        QCOMPARE(settings.value("fans").toArray().at(0).toObject().value("address").toInt(), 300);
        QCOMPARE(settings.value("fans").toArray().at(1).toObject().value("closeLevel").toInt(), 9);
        const QJsonObject airCon = settings.value("airCon").toObject();
        QCOMPARE(airCon.value("address").toInt(), 511);
        QCOMPARE(airCon.value("highLevels").toArray(), QJsonArray({251, 252, 253, 254, 255}));
        const QJsonArray reserved = settings.value("reserved").toArray();
        // The reserved bytes are exported in full. The last one is (62*37+5)%256 = 251.
        QCOMPARE(reserved.size(), 63);
        QCOMPARE(reserved.at(62).toInt(), (62 * 37 + 5) % 256);
    }

    void exportLayoutIsFixed()
    {
        const auto show = richShow();
        const QByteArray json = ShowJson::exportShow(*show);
        // One line per fixture and per step row; non-ASCII text as UTF-8, a lone surrogate and
        // control characters escaped.
        QVERIFY(json.startsWith("{\n  \"format\": \"tz58-show\",\n  \"version\": 1,\n  \"settings\": {\n"));
        QVERIFY(json.contains(
            "    {\"fixture\": 1, \"startAddress\": 1, \"channelCount\": 6, \"remark\": \"前灯\", "
            "\"channelRemarks\": [\"红\", \"绿\\\"\\\\\", \"b\\n\\t\", \"é°\xEF\xBF\xBF\", \"\", \"\"]},\n"));
        // Fixture 2's last channel remark closes its line, with the lone surrogate escaped.
        QVERIFY(json.contains("\"\\ud800x😀\"]},\n"));
        QVERIFY(json.contains("\"remark\": \"\\u0001end\""));
        // Step 1 fades of fixture 1 as one indented row. Only channel 1 fades, so the row is [1,
        // 0, 0, 0, 0, 0]; the level row would start with 47.
        QVERIFY(json.contains("            \"1\": [1, 0, 0, 0, 0, 0],\n"));
        // A program without steps is written on one line, with zero run mode and trigger.
        QVERIFY(json.contains("    {\"program\": 2, \"runMode\": 0, \"trigger\": 0, \"steps\": []},\n"));
        // The document ends with the last entry's brace on its own line, the closing bracket, the
        // root brace and a final newline.
        QVERIFY(json.endsWith("\n    }\n  ]\n}\n"));
    }

    void importFillsEveryTable()
    {
        const auto show = richShow();
        const QByteArray json = ShowJson::exportShow(*show);
        const ShowJsonImport imported = ShowJson::importShow(json);
        QVERIFY2(imported.ok(), qPrintable(imported.error));
        const ShowData &s = *imported.show;
        // Import of the export puts every table back into place. The checks below sample each
        // group, from fixtures through to the reserved bytes.
        QCOMPARE(s.FixtureStartAddress[2], Integer(300));
        QCOMPARE(s.FixtureChannelCount[56], Integer(17));
        QCOMPARE(s.FixtureChannelCount[5], Integer(8));
        QCOMPARE(s.FixtureRemark[1], QStringLiteral("前灯"));
        // Exported as an image keeps it.
        QCOMPARE(s.FixtureRemark[3], QStringLiteral("这是一个很长的灯具备"));
        // The lone surrogate and the control characters survive the escape and unescape.
        QCOMPARE(s.ChannelRemark[2][20], QString(QChar(0xD800)) + QStringLiteral("x😀"));
        QCOMPARE(s.ChannelRemark[1][3], QStringLiteral("b\n\t"));
        QCOMPARE(s.FixtureRemark[56], QString(QChar(0x0001)) + QStringLiteral("end"));
        QCOMPARE(s.ProgramStepCount[1], Integer(3));
        QCOMPARE(s.ProgramStepCount[130], Integer(2));
        QCOMPARE(s.ProgramTrigger[120], Integer(1));
        QCOMPARE(s.StepBassOverlayIndex[1][2], Integer(1));
        QCOMPARE(s.StepDuration[77][1], Integer(250));
        // All 20 channels of fixture 2 in all three steps must match the source, including the
        // zero on channel 4.
        for (int st = 1; st <= 3; ++st)
            for (int c = 1; c <= 20; ++c)
                QCOMPARE(s.ChannelValue(1, 2, st, c), show->ChannelValue(1, 2, st, c));
        QCOMPARE(s.ChannelFade(1, 2, 2, 18), std::int16_t(5));
        QCOMPARE(s.ChannelFade(1, 56, 3, 17), std::int16_t(1));
        QCOMPARE(s.SceneFullOverlay[13][3], Long(2));
        QCOMPARE(s.SceneMicShakeStay[12], Long(1));
        QCOMPARE(s.FanAddress[2], Long(512));
        QCOMPARE(s.AirConMidLevels[5], Long(105));
        QCOMPARE(s.MicShakeDetectTime, Long(30));
        QVERIFY(s.reservedSettings == richReserved());
        // Import then export reproduces the first export byte for byte. That includes the remark
        // of fixture 3, which the export wrote with only its first 10 characters and which the
        // import therefore accepts.
        QCOMPARE(ShowJson::exportShow(s), json);
    }

    void partialImportLeavesTheRestZero()
    {
        // A document that gives only a few fields: one fan, two air-con low levels, one reserved
        // byte, one of four channel remarks, and two steps of which the second is empty.
        const QByteArray json = withHead(R"(
            "settings": {"fans": [{"openLevel": 7}], "airCon": {"lowLevels": [1, 2]}, "reserved": [9]},
            "fixtures": [{"fixture": 3, "startAddress": 10, "channelCount": 4, "channelRemarks": ["a"]}],
            "programs": [{"program": 7, "steps": [{"duration": 5, "levels": {"3": [1, 2]}}, {}]}],
            "scenes": [{"scene": 4, "slowSwitch": [26]}])");
        const ShowJsonImport imported = ShowJson::importShow(json);
        QVERIFY2(imported.ok(), qPrintable(imported.error));
        const ShowData &s = *imported.show;
        // Fan 1 takes the given level. Its other fields and fan 2 stay zero.
        QCOMPARE(s.FanOpenLevel[1], Long(7));
        QCOMPARE(s.FanAddress[1], Long(0));
        QCOMPARE(s.FanOpenLevel[2], Long(0));
        QCOMPARE(s.AirConLowLevels[2], Long(2));
        QCOMPARE(s.AirConLowLevels[3], Long(0));
        QCOMPARE(s.reservedSettings[0], std::uint8_t(9));
        QCOMPARE(s.reservedSettings[1], std::uint8_t(0));
        QCOMPARE(s.FixtureStartAddress[3], Integer(10));
        QCOMPARE(s.ChannelRemark[3][1], QStringLiteral("a"));
        QVERIFY(s.ChannelRemark[3][2].isEmpty());
        // Fixture 1 is not listed, so it keeps a zero address and is unpatched.
        QVERIFY(!s.isPatched(1));
        // The empty {} still counts as a step, so program 7 has two.
        QCOMPARE(s.ProgramStepCount[7], Integer(2));
        QCOMPARE(s.ProgramRunMode[7], Integer(0));
        QCOMPARE(s.StepDuration[7][1], Integer(5));
        QCOMPARE(s.StepDuration[7][2], Integer(0));
        // The row [1, 2] sets channels 1 and 2 of fixture 3. Channel 3 stays zero.
        QCOMPARE(s.ChannelValue(7, 3, 1, 2), std::int16_t(2));
        QCOMPARE(s.ChannelValue(7, 3, 1, 3), std::int16_t(0));
        QCOMPARE(s.ProgramStepCount[6], Integer(0));
        QCOMPARE(s.SceneSlowSwitch[4][1], Long(26));
        QCOMPARE(s.SceneSlowSwitch[4][2], Long(0));
        QCOMPARE(s.SceneNoBassSwitch[1][1], Long(0));

        // A document with only the head imports to the same show as a default ShowData.
        const ShowJsonImport bare = ShowJson::importShow(withHead(""));
        QVERIFY2(bare.ok(), qPrintable(bare.error));
        QCOMPARE(ShowJson::exportShow(*bare.show), ShowJson::exportShow(ShowData()));
    }

    void orderOfEntriesDoesNotMatter()
    {
        // Both documents hold the same content: fixtures, programs and level rows in one order,
        // and in the other every key and entry reversed, with the head keys placed last.
        const QByteArray forward = withHead(R"(
            "fixtures": [{"fixture": 1, "startAddress": 1, "channelCount": 2},
                         {"fixture": 9, "startAddress": 3, "channelCount": 1}],
            "programs": [{"program": 2, "steps": [{"levels": {"9": [4], "1": [5, 6]}}]},
                         {"program": 130, "steps": [{"fades": {"1": [1]}}]}])");
        const QByteArray backward = R"({"programs": [{"steps": [{"fades": {"1": [1]}}], "program": 130},
                                          {"steps": [{"levels": {"1": [5, 6], "9": [4]}}], "program": 2}],
                                        "fixtures": [{"channelCount": 1, "fixture": 9, "startAddress": 3},
                                                     {"fixture": 1, "channelCount": 2, "startAddress": 1}],
                                        "version": 1, "format": "tz58-show"})";
        const QByteArray a = exportOf(forward);
        QVERIFY(!a.isEmpty());
        // The import sorts everything by number, so both give the same export.
        QCOMPARE(exportOf(backward), a);
    }

    void badInputIsNamedByPath_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // Errors are converted from UTF-8 because some expected messages quote Chinese remarks.
        const auto row = [](const char *name, const QByteArray &json, const char *error) {
            QTest::newRow(name) << json << QString::fromUtf8(error);
        };
        // Document and header.
        row("not json", "{\"format\": ", "not valid JSON at byte 11: unterminated object");
        // The root itself is named $. Keys below it are named without that prefix.
        row("root array", "[]", "$: expected an object, got an array");
        row("unknown root key", withHead(R"("extra": 1)"), "extra: unknown key");
        // (Plain literals: moc misreads a backslash inside a raw string.)
        row("odd unknown key", withHead("\"a \\\"b\\\"\": 1"), "[\"a \\\"b\\\"\"]: unknown key");
        row("format missing", R"({"version": 1})", "format: missing");
        row("format wrong", R"({"format": "tz58", "version": 1})",
            R"(format: expected "tz58-show", got "tz58")");
        row("format type", R"({"format": 58, "version": 1})", "format: expected a string, got a number");
        row("version missing", R"({"format": "tz58-show"})", "version: missing");
        row("version 2", R"({"format": "tz58-show", "version": 2})",
            "version: version 2 is not supported, expected 1");
        row("version text", R"({"format": "tz58-show", "version": "1"})",
            "version: expected an integer, got a string");
        // Settings.
        row("settings type", withHead(R"("settings": [])"), "settings: expected an object, got an array");
        row("settings key", withHead(R"("settings": {"fan": []})"), "settings.fan: unknown key");
        row("mic mode", withHead(R"("settings": {"micShakeMode": 256})"),
            "settings.micShakeMode: 256 is outside 0..255");
        row("negative", withHead(R"("settings": {"powerOnScene": -1})"),
            "settings.powerOnScene: -1 is outside 0..255");
        row("fraction", withHead(R"("settings": {"micShakeDetectTime": 1.5})"),
            "settings.micShakeDetectTime: 1.5 is not an integer");
        // The number is reformatted in the message, so 1e300 appears as 1e+300.
        row("huge", withHead(R"("settings": {"micShakeDetectTime": 1e300})"),
            "settings.micShakeDetectTime: 1e+300 is outside 0..255");
        row("three fans", withHead(R"("settings": {"fans": [{}, {}, {}]})"),
            "settings.fans: 3 entries, at most 2");
        // Array positions in paths are 0-based, so the second fan is fans[1].
        row("fan address", withHead(R"("settings": {"fans": [{}, {"address": 513}]})"),
            "settings.fans[1].address: 513 is outside 0..512");
        row("fan type", withHead(R"("settings": {"fans": [7]})"),
            "settings.fans[0]: expected an object, got a number");
        row("aircon count", withHead(R"("settings": {"airCon": {"channelCount": 21}})"),
            "settings.airCon.channelCount: 21 is outside 0..20");
        row("aircon level", withHead(R"("settings": {"airCon": {"offLevels": [0, 0, 0, 0, -2]}})"),
            "settings.airCon.offLevels[4]: -2 is outside 0..255");
        row("aircon six", withHead(R"("settings": {"airCon": {"midLevels": [0, 0, 0, 0, 0, 0]}})"),
            "settings.airCon.midLevels: 6 entries, at most 5");
        // The literal "0," repeated 63 times, plus a final "0", gives 64 entries, one more than
        // the 63 reserved bytes.
        row("reserved long",
            withHead(QByteArray(R"("settings": {"reserved": [)") + QByteArray("0,").repeated(63) + "0]}"),
            "settings.reserved: 64 entries, at most 63");
        row("reserved null", withHead(R"("settings": {"reserved": [0, null]})"),
            "settings.reserved[1]: expected an integer, got null");
        // Fixtures.
        row("fixture number", withHead(R"("fixtures": [{"fixture": 57}])"),
            "fixtures[0].fixture: 57 is outside 1..56");
        row("fixture zero", withHead(R"("fixtures": [{"fixture": 0}])"),
            "fixtures[0].fixture: 0 is outside 1..56");
        row("fixture missing", withHead(R"("fixtures": [{"startAddress": 1}])"),
            "fixtures[0].fixture: missing");
        // A duplicate is reported at the later position, with the first position given in the
        // text.
        row("fixture twice", withHead(R"("fixtures": [{"fixture": 3}, {"fixture": 4}, {"fixture": 3}])"),
            "fixtures[2].fixture: fixture 3 is given twice (first at fixtures[0])");
        row("fixture key", withHead(R"("fixtures": [{"fixture": 3, "colour": 1}])"),
            "fixtures[0].colour: unknown key");
        row("address", withHead(R"("fixtures": [{"fixture": 3, "startAddress": 513}])"),
            "fixtures[0].startAddress: 513 is outside 0..512");
        row("channels", withHead(R"("fixtures": [{"fixture": 3, "channelCount": 21}])"),
            "fixtures[0].channelCount: 21 is outside 0..20");
        row("remark type", withHead(R"("fixtures": [{"fixture": 3, "remark": 5}])"),
            "fixtures[0].remark: expected a string, got a number");
        // Two channels but no start address leaves fixture 3 unpatched, so even one channel remark
        // is refused.
        row("remarks unpatched",
            withHead(R"("fixtures": [{"fixture": 3, "channelCount": 2, "channelRemarks": ["a"]}])"),
            "fixtures[0].channelRemarks: fixture 3 is not patched, so it has no channel remarks");
        row("remarks too many",
            withHead(
                R"("fixtures": [{"fixture": 3, "startAddress": 1, "channelCount": 2, "channelRemarks": ["a", "b", "c"]}])"),
            "fixtures[0].channelRemarks: 3 entries, fixture 3 has 2 channels");
        row("remark entry type",
            withHead(
                R"("fixtures": [{"fixture": 3, "startAddress": 1, "channelCount": 2, "channelRemarks": ["a", false]}])"),
            "fixtures[0].channelRemarks[1]: expected a string, got a boolean");
        // An image keeps 10 UTF-16 code units of a remark; a longer one is refused, not cut.
        row("remark too long", withHead(R"("fixtures": [{"fixture": 3, "remark": "0123456789A"}])"),
            R"(fixtures[0].remark: "0123456789A" is longer than 10 characters)");
        // The first remark is exactly 10 characters and passes. The second has 11 and fails at
        // index 1.
        row("channel remark too long",
            withHead(
                R"("fixtures": [{"fixture": 3, "startAddress": 1, "channelCount": 2, "channelRemarks": ["红绿蓝白琥珀紫外线频", "红绿蓝白琥珀紫外线频闪"]}])"),
            R"(fixtures[0].channelRemarks[1]: "红绿蓝白琥珀紫外线频闪" is longer than 10 characters)");
        // 57 empty objects fail on the count. The count is checked before any entry, since entry 0
        // would otherwise fail as fixture missing.
        row("57 fixtures", withHead(QByteArray(R"("fixtures": [)") + QByteArray("{},").repeated(56) + "{}]"),
            "fixtures: 57 entries, at most 56");
        // Programs and steps.
        row("program number", withProgram(R"({"program": 131})"),
            "programs[0].program: 131 is outside 1..130");
        row("program twice", withProgram(R"({"program": 5}, {"program": 5})"),
            "programs[1].program: program 5 is given twice (first at programs[0])");
        row("run mode text", withProgram(R"({"program": 5, "runMode": "0"})"),
            "programs[0].runMode: expected an integer, got a string");
        row("trigger", withProgram(R"({"program": 5, "trigger": 300})"),
            "programs[0].trigger: 300 is outside 0..255");
        row("steps type", withProgram(R"({"program": 5, "steps": {}})"),
            "programs[0].steps: expected an array, got an object");
        row("201 steps",
            withProgram(QByteArray(R"({"program": 5, "steps": [)") + QByteArray("{},").repeated(200) +
                        "{}]}"),
            "programs[0].steps: 201 entries, at most 200");
        row("step key", withProgram(R"({"program": 5, "steps": [{}, {"time": 1}]})"),
            "programs[0].steps[1].time: unknown key");
        row("duration", withProgram(R"({"program": 5, "steps": [{"duration": 256}]})"),
            "programs[0].steps[0].duration: 256 is outside 0..255");
        row("bass overlay", withProgram(R"({"program": 5, "steps": [{"bassOverlayIndex": 0.5}]})"),
            "programs[0].steps[0].bassOverlayIndex: 0.5 is not an integer");
        // The path reaches the fourth program's eighth step and the fifth cell of fixture 12's
        // row, where 300 is refused.
        row("level range", withProgram(R"({"program": 1}, {"program": 2}, {"program": 3},
                           {"program": 4, "steps": [{}, {}, {}, {}, {}, {}, {}, {"levels": {"12": [0, 0, 0, 0, 300]}}]})"),
            R"(programs[3].steps[7].levels["12"][4]: 300 is outside 0..255)");
        row("fade range", withProgram(R"({"program": 5, "steps": [{"fades": {"12": [256]}}]})"),
            R"(programs[0].steps[0].fades["12"][0]: 256 is outside 0..255)");
        row("levels type", withProgram(R"({"program": 5, "steps": [{"levels": [1]}]})"),
            "programs[0].steps[0].levels: expected an object, got an array");
        row("level row type", withProgram(R"({"program": 5, "steps": [{"levels": {"12": 1}}]})"),
            R"(programs[0].steps[0].levels["12"]: expected an array, got a number)");
        row("level cell type", withProgram(R"({"program": 5, "steps": [{"levels": {"12": [[1]]}}]})"),
            R"(programs[0].steps[0].levels["12"][0]: expected an integer, got an array)");
        row("level key", withProgram(R"({"program": 5, "steps": [{"levels": {"x": [1]}}]})"),
            R"(programs[0].steps[0].levels["x"]: not a fixture number 1..56)");
        // A leading zero makes the key invalid even though it reads as 12.
        row("level key zero", withProgram(R"({"program": 5, "steps": [{"levels": {"012": [1]}}]})"),
            R"(programs[0].steps[0].levels["012"]: not a fixture number 1..56)");
        row("level key 57", withProgram(R"({"program": 5, "steps": [{"fades": {"57": [1]}}]})"),
            R"(programs[0].steps[0].fades["57"]: not a fixture number 1..56)");
        // Fixture 11 is not in withProgram's fixture list, so it is unpatched.
        row("level unpatched", withProgram(R"({"program": 5, "steps": [{"levels": {"11": [1]}}]})"),
            R"(programs[0].steps[0].levels["11"]: fixture 11 is not patched)");
        // Within the 20-channel limit, the row is measured against the fixture's own 6 channels.
        row("level too many",
            withProgram(R"({"program": 5, "steps": [{"levels": {"12": [1, 2, 3, 4, 5, 6, 7]}}]})"),
            R"(programs[0].steps[0].levels["12"]: 7 values, fixture 12 has 6 channels)");
        // With 21 entries, the hard limit of 20 is reported rather than the fixture's channel
        // count.
        row("level beyond 20",
            withProgram(QByteArray(R"({"program": 5, "steps": [{"levels": {"12": [)") +
                        QByteArray("0,").repeated(20) + "0]}}]}"),
            R"(programs[0].steps[0].levels["12"]: 21 entries, at most 20)");
        // Scenes.
        row("scene number", withHead(R"("scenes": [{"scene": 14}])"), "scenes[0].scene: 14 is outside 1..13");
        row("scene twice", withHead(R"("scenes": [{"scene": 13}, {"scene": 13}])"),
            "scenes[1].scene: scene 13 is given twice (first at scenes[0])");
        row("switch slots",
            withHead(QByteArray(R"("scenes": [{"scene": 1, "fastSwitch": [)") +
                     QByteArray("0,").repeated(20) + "0]}]"),
            "scenes[0].fastSwitch: 21 entries, at most 20");
        row("full overlay", withHead(R"("scenes": [{"scene": 1, "fullOverlay": [1, 2, 3, 0, 0, 0]}])"),
            "scenes[0].fullOverlay: 6 entries, at most 5");
        row("overlay value", withHead(R"("scenes": [{"scene": 2, "climaxOverlay": [0, 256]}])"),
            "scenes[0].climaxOverlay[1]: 256 is outside 0..255");
        row("mic stay", withHead(R"("scenes": [{"scene": 1, "micShakeStay": true}])"),
            "scenes[0].micShakeStay: expected an integer, got a boolean");
        row("scene key", withHead(R"("scenes": [{"scene": 1, "name": "x"}])"), "scenes[0].name: unknown key");
        // Fixtures are checked before programs and scenes, whatever the document's order.
        row("first in fixed order",
            R"({"scenes": [{"scene": 0}], "programs": [{"program": 0}], "fixtures": [{"fixture": 0}],
               "format": "tz58-show", "version": 1})",
            "fixtures[0].fixture: 0 is outside 1..56");
    }

    void badInputIsNamedByPath()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // Every faulty document has to fail the same way in both entry points.
        const ShowJsonImport imported = ShowJson::importShow(json);
        QCOMPARE(imported.error, error);
        QVERIFY(!imported.show);
        // buildImage gives the same text. For a document fault it reports no image problem and
        // returns no bytes.
        const ShowJsonBuild built = ShowJson::buildImage(json);
        QCOMPARE(built.error, error);
        QCOMPARE(built.problem.kind, ShowProblem::None);
        QVERIFY(built.image.isEmpty());
    }

    void roundTripsThroughTheImage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString original = dir.filePath("original.TZ58");
        const QString rebuilt = dir.filePath("rebuilt.TZ58");
        DeviceImage image;
        // The rich show is saved to a device file first, so the file holds only what an image can
        // keep, such as the cut remark.
        QCOMPARE(Fun_SaveShowFile(original, *richShow(), image).kind, ShowProblem::None);

        // export(file)
        auto loaded = std::make_unique<ShowData>();
        DeviceImage loadedImage;
        QCOMPARE(Fun_LoadShowFile(original, *loaded, loadedImage).kind, ShowProblem::None);
        const QByteArray exported = ShowJson::exportShow(*loaded);
        // The remark loaded from the file is the 10-character one, as the image kept it.
        QVERIFY(exported.contains("\"remark\": \"这是一个很长的灯具备\""));

        // import(export(file)) gives the file byte for byte.
        const ShowJsonImport imported = ShowJson::importShow(exported);
        QVERIFY2(imported.ok(), qPrintable(imported.error));
        DeviceImage importedImage;
        QCOMPARE(Fun_SaveShowFile(rebuilt, *imported.show, importedImage).kind, ShowProblem::None);
        QFile a(original);
        QFile b(rebuilt);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray originalBytes = a.readAll();
        QCOMPARE(b.readAll(), originalBytes);
        // Building the image straight from the JSON also gives the saved file's bytes.
        QCOMPARE(ShowJson::buildImage(exported).image, originalBytes);

        // export(import(export(file))) == export(file)
        auto reloaded = std::make_unique<ShowData>();
        DeviceImage reloadedImage;
        QCOMPARE(Fun_LoadShowFile(rebuilt, *reloaded, reloadedImage).kind, ShowProblem::None);
        // A second pass through the file changes nothing in the export.
        QCOMPARE(ShowJson::exportShow(*reloaded), exported);
    }

    void showThatDoesNotFitIsRefusedByTheBuilder()
    {
        // 56 fixtures of 20 channels and 3,000 empty steps: 13 bytes per fixture and step.
        QByteArray json = withHead("");
        json.chop(1);
        json += ", \"fixtures\": [";
        // Addresses run 9, 18, … 504, all within 0..512, so every fixture is patched with 20
        // channels.
        for (int f = 1; f <= 56; ++f)
            json += QByteArray(f > 1 ? ", " : "") + "{\"fixture\": " + QByteArray::number(f) +
                    ", \"startAddress\": " + QByteArray::number(f * 9) + ", \"channelCount\": 20}";
        json += "], \"programs\": [";
        // 15 programs of 200 empty steps make 3,000 steps. At 13 bytes per fixture and step this
        // gives 56*3000*13 = 2,184,000 bytes, above the 2,097,001 limit.
        for (int p = 1; p <= 15; ++p)
            json += QByteArray(p > 1 ? ", " : "") + "{\"program\": " + QByteArray::number(p) +
                    ", \"steps\": [" + QByteArray("{}, ").repeated(199) + "{}]}";
        json += "]}";
        // The JSON checks pass. Only the image build knows the size limit.
        QVERIFY(ShowJson::importShow(json).ok());
        const ShowJsonBuild built = ShowJson::buildImage(json);
        QVERIFY(built.image.isEmpty());
        // An image too large is reported as a problem with an empty error text, not as a document
        // fault.
        QCOMPARE(built.error, QString());
        QCOMPARE(built.problem.kind, ShowProblem::ImageTooLarge);
        QVERIFY2(built.problem.count > 2097001, qPrintable(QString::number(built.problem.count)));
        QCOMPARE(built.problem.limit, qint64(2097001));
    }

    void oversizedInputIsRefusedBeforeParsing()
    {
        QByteArray json = withHead("");
        // Trailing spaces are valid JSON whitespace, so only the size makes the document fail.
        // Here it is one byte over MaxInputSize.
        json.append(QByteArray(ShowJson::MaxInputSize - json.size() + 1, ' '));
        QCOMPARE(ShowJson::importShow(json).error, QStringLiteral("input is larger than 64 MiB"));
        json.chop(1);
        // At exactly MaxInputSize bytes the input is accepted, so the limit is inclusive.
        QVERIFY(ShowJson::importShow(json).ok());
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestShowJson)
#include "tst_show_json.moc"
