// Tests of the global settings boxes: their items, what each choice writes into the show, that
// every detection time on offer survives the device image, and what filling the boxes from the
// show puts in them.
#include "scenes/global_settings_model.h"
#include "show/device_image.h"

#include <QTest>
#include <memory>

using namespace tz58;
using Kind = GlobalSettingsModel::Kind;

namespace
{

// Rig declares the heap-held show before the model, so the show exists when the model is built on
// *show. Keeping the show on the heap also lets the model hold on to it.
struct Rig {
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    GlobalSettingsModel model{*show};
    // Aborts the whole run with qFatal when no box has that name. Callers can therefore use the
    // returned reference without checking for null.
    const GlobalSettingsModel::Box &box(const QString &name) const
    {
        const GlobalSettingsModel::Box *b = model.box(name);
        if (!b)
            qFatal("no box %s", qPrintable(name));
        return *b;
    }
    // Chooses the item showing `text`.
    void choose(const QString &name, const QString &text)
    {
        const auto &b = box(name);
        // indexOf gives -1 when no item shows that text. QVERIFY2 then records the failure and
        // returns from choose before model.choose is reached.
        const int index = int(b.items.indexOf(text));
        QVERIFY2(index >= 0, qPrintable(text));
        model.choose(b, index);
    }
};

// Every Long field of the global settings, so a test can see that one choice changes one cell.
std::vector<Long> settingsCells(const ShowData &s)
{
    // The order fixes the indices that choicesWriteOneField_data counts on. The six single fields
    // take indices 0 to 5, then come four cells per fan for fans 1..FanCount, then four per
    // air-conditioner channel for channels 1..AirConChannelMax. Both arrays are read from index 1.
    std::vector<Long> cells{s.MicShakeDetectTime, s.MicShakeMode,       s.PowerOnScene,
                            s.AirConAddress,      s.AirConChannelCount, s.AirConPowerOnState};
    for (int i = 1; i <= FanCount; ++i)
        cells.insert(cells.end(),
                     {s.FanAddress[i], s.FanPowerOnLevel[i], s.FanOpenLevel[i], s.FanCloseLevel[i]});
    for (int c = 1; c <= AirConChannelMax; ++c)
        cells.insert(cells.end(), {s.AirConOffLevels[c], s.AirConLowLevels[c], s.AirConMidLevels[c],
                                   s.AirConHighLevels[c]});
    return cells;
}

} // namespace

class TestGlobalSettingsModel : public QObject
{
    Q_OBJECT
private slots:
    void boxesHaveTheirItems()
    {
        Rig rig;
        QCOMPARE(rig.model.boxes().size(), size_t(3 + 8 + 3 + 20));
        const auto &time = rig.box(QStringLiteral("Combo摇麦时间"));
        // There are 61 items: "持续检测" at position 0, then "1秒" to "60秒". For the timed entries, the
        // position equals the number of seconds.
        QCOMPARE(time.items.size(), 61);
        QCOMPARE(time.items.first(), QStringLiteral("持续检测"));
        QCOMPARE(time.items.at(1), QStringLiteral("1秒"));
        QCOMPARE(time.items.last(), QStringLiteral("60秒"));
        QCOMPARE(rig.box(QStringLiteral("Combo摇麦模式")).items, (QStringList{"叠加", "切换"}));
        const QStringList scenes{"全关",        "全开",   "场景1(动感)", "场景2(柔和)", "场景3(明亮)",
                                 "场景4(抒情)", "场景5",  "场景6",       "场景7",       "场景8",
                                 "场景9",       "场景10", "场景11",      "场景12",      "场景13"};
        QCOMPARE(rig.box(QStringLiteral("Combo开机场景")).items, scenes);
        const auto &address = rig.box(QStringLiteral("Combo排风2地址"));
        // 513 entries ending in "512". fillFromTheShow shows that a fresh show makes this box read
        // "0".
        QCOMPARE(address.items.size(), 513);
        QCOMPARE(address.items.last(), QStringLiteral("512"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调高风_5")).items.size(), 256);
        QCOMPARE(rig.box(QStringLiteral("Combo空调通道")).items, (QStringList{"3", "5"}));
        QCOMPARE(rig.box(QStringLiteral("Combo空调上电状态")).items,
                 (QStringList{"关闭", "低风", "中风", "高风"}));
    }

    void choicesWriteOneField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("cell"); // index in settingsCells
        QTest::addColumn<Long>("value");
        // For the scene box the stored value is the item's position. "全关" is 0, "全开" is 1, and
        // "场景3(明亮)" is the fifth item, so it writes 4. "场景13" is the last of 15 items and writes
        // 14.
        QTest::newRow("场景3(明亮) is 4") << "Combo开机场景"
                                          << "场景3(明亮)" << 2 << Long(4);
        QTest::newRow("全开 is 1") << "Combo开机场景"
                                   << "全开" << 2 << Long(1);
        QTest::newRow("场景13 is 14") << "Combo开机场景"
                                      << "场景13" << 2 << Long(14);
        QTest::newRow("60秒") << "Combo摇麦时间"
                              << "60秒" << 0 << Long(60);
        QTest::newRow("切换") << "Combo摇麦模式"
                              << "切换" << 1 << Long(1);
        // The channel box writes the number it shows, not the position. "5" sits at position 1 but
        // writes 5.
        QTest::newRow("5 channels") << "Combo空调通道"
                                    << "5" << 4 << Long(5);
        QTest::newRow("address 512") << "Combo空调地址"
                                     << "512" << 3 << Long(512);
        // "高风" is the fourth item, so position 3 is written.
        QTest::newRow("power-on 高风") << "Combo空调上电状态"
                                       << "高风" << 5 << Long(3);
        // The six single fields come first, fan 1 takes cells 6..9, and fan 2 starts at 10. Its
        // open level is the third of its four cells, so this is cell 12.
        QTest::newRow("fan 2 open") << "Combo排风2打开"
                                    << "200" << 6 + 4 + 2 << Long(200);
        // 6 single fields plus 8 fan cells (two fans of four) come first. Channels 1 and 2 take
        // 2*4 more, and the low level is the second of channel 3's four cells, so the total is 23.
        QTest::newRow("low of channel 3") << "Combo空调低风_3"
                                          << "128" << 6 + 8 + 2 * 4 + 1 << Long(128);
    }
    void choicesWriteOneField()
    {
        QFETCH(QString, name);
        QFETCH(QString, item);
        QFETCH(int, cell);
        QFETCH(Long, value);
        Rig rig;
        // Start from the fresh show's cells and change only the expected one. Comparing whole
        // vectors then also proves that no other field moved.
        std::vector<Long> expected = settingsCells(*rig.show);
        expected[size_t(cell)] = value;
        rig.choose(name, item);
        QCOMPARE(settingsCells(*rig.show), expected);
    }

    void continuousDetectionIsZero()
    {
        Rig rig;
        // Starts from a non-zero value so that writing 0 can be seen.
        rig.show->MicShakeDetectTime = 30;
        rig.choose(QStringLiteral("Combo摇麦时间"), QStringLiteral("持续检测"));
        QCOMPARE(rig.show->MicShakeDetectTime, 0);
    }

    void everyDetectTimeOnOfferSurvivesTheImage()
    {
        // What the box shows is what reaches the controller and comes back from a show file.
        Rig rig;
        const auto &time = rig.box(QStringLiteral("Combo摇麦时间"));
        DeviceImage image;
        const auto readBack = std::make_unique<ShowData>();
        const GlobalSettingsModel readModel(*readBack);
        // Goes through all 61 items, including position 0 ("持续检测").
        for (int item = 0; item < time.items.size(); ++item) {
            rig.model.choose(time, item);
            const ImageBuildResult built = image.Fun_BuildImage(*rig.show);
            QVERIFY(built.ok());
            // Every read writes the settings, so one show serves all the reads.
            image.Fun_ParseImage(built.image, *readBack);
            // The box is looked up again by name in the read-back model, because `time` belongs to
            // rig.model. The position found from the parsed show must equal the item chosen.
            QCOMPARE(readModel.fillFor(*readModel.box(time.name)).position, std::optional<int>(item));
        }
    }

    void choiceOutsideTheListWritesNothing()
    {
        Rig rig;
        rig.show->PowerOnScene = 5;
        const auto &b = rig.box(QStringLiteral("Combo开机场景"));
        // -1 and 15 lie just outside the 15 positions 0..14 of the scene list.
        rig.model.choose(b, -1);
        rig.model.choose(b, 15);
        QCOMPARE(rig.show->PowerOnScene, 5);
    }

    void loadWritesZeroIntoThreeFields()
    {
        Rig rig;
        rig.show->MicShakeDetectTime = 20;
        rig.show->MicShakeMode = 1;
        rig.show->PowerOnScene = 6;
        // A field that load does not reset, kept as a control.
        rig.show->FanOpenLevel[1] = 9;
        rig.model.load();
        QCOMPARE(rig.show->MicShakeDetectTime, 0);
        QCOMPARE(rig.show->MicShakeMode, 0);
        QCOMPARE(rig.show->PowerOnScene, 0);
        QCOMPARE(rig.show->FanOpenLevel[1], 9);
    }

    void fillFromTheShow()
    {
        Rig rig;
        // A fresh show: every number box reads "0", the channel count included.
        for (const auto &b : rig.model.boxes()) {
            const auto fill = rig.model.fillFor(b);
            // Number boxes are checked by the text they would show; list boxes are checked by
            // position.
            if (b.kind == Kind::Number)
                QCOMPARE(fill.text, QStringLiteral("0"));
            else
                QCOMPARE(fill.position, std::optional<int>(0));
        }
        // 14 is the last scene position, and 60 is the last time position.
        rig.show->PowerOnScene = 14;
        rig.show->MicShakeDetectTime = 60;
        // 4 is past "高风" (position 3) and -1 is before the first mode; both must give no position.
        rig.show->AirConPowerOnState = 4;
        rig.show->MicShakeMode = -1;
        // 600 lies beyond the address list's last entry "512", yet the box still shows the stored
        // text.
        rig.show->FanAddress[1] = 600;
        rig.show->AirConMidLevels[5] = 77;
        QCOMPARE(rig.model.fillFor(rig.box(QStringLiteral("Combo开机场景"))).position,
                 std::optional<int>(14));
        QCOMPARE(rig.model.fillFor(rig.box(QStringLiteral("Combo摇麦时间"))).position,
                 std::optional<int>(60));
        // Outside the lists: skipped.
        rig.show->MicShakeDetectTime = 61;
        QCOMPARE(rig.model.fillFor(rig.box(QStringLiteral("Combo摇麦时间"))).position, std::nullopt);
        QCOMPARE(rig.model.fillFor(rig.box(QStringLiteral("Combo空调上电状态"))).position, std::nullopt);
        QCOMPARE(rig.model.fillFor(rig.box(QStringLiteral("Combo摇麦模式"))).position, std::nullopt);
        // Number boxes show the stored number, also one beyond their list.
        QCOMPARE(rig.model.fillFor(rig.box(QStringLiteral("Combo排风1地址"))).text, QStringLiteral("600"));
        QCOMPARE(rig.model.fillFor(rig.box(QStringLiteral("Combo空调中风_5"))).text, QStringLiteral("77"));
    }
};

QTEST_GUILESS_MAIN(TestGlobalSettingsModel)
#include "tst_global_settings_model.moc"
