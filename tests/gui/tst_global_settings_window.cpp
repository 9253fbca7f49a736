// Tests of the global settings window: frames and captions, hidden mic-shake mode controls,
// the show's values shown from start-up on, picks written into the show at once, detection times
// only as long as the show holds, typed keys and the wheel changing nothing, and the fill from
// the show through the menu entry.
#include "app/download_window.h"
#include "scenes/widgets/global_settings_window.h"
#include "tool_fixture.h"
#include "ui/choice_box_widget.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

using namespace tz58;
using namespace tz58::test;

class TestGlobalSettingsWindow : public QObject
{
    Q_OBJECT
private:
    struct Rig {
        Rig()
        {
            tool.show->MicShakeDetectTime = 12;
            tool.show->MicShakeMode = 1;
            tool.show->PowerOnScene = 3;
            tool.show->AirConAddress = 300;
            tool.show->FanOpenLevel[2] = 17;
            window = &tool.start();
            settings = &window->globalSettingsWindow();
        }
        ChoiceBoxWidget *box(const QString &name) const { return settings->comboBox(name); }
        // What a box shows when it shows the value the show holds.
        QString held(const GlobalSettingsModel::Box &box) const
        {
            const GlobalSettingsModel::Fill fill = settings->model().fillFor(box);
            if (box.kind == GlobalSettingsModel::Kind::Number)
                return fill.text;
            return fill.position ? box.items.at(*fill.position) : QStringLiteral("(outside the list)");
        }
        ToolFixture tool;
        MainWindow *window = nullptr;
        GlobalSettingsWindow *settings = nullptr;
    };

private slots:
    void framesAndCaptions()
    {
        Rig rig;
        const QList<std::pair<const char16_t *, const char16_t *>> frames{
            {u"Frame1", u"摇麦设置"},
            {u"Frame2", u"开机场景"},
            {u"Frame排风", u"DMX512 排风（排风1、排风2）  地址为0关闭功能"},
            {u"Frame空调", u"DMX512 空调（5通道 低、中、高、阀开、阀关）    地址为0关闭功能"}};
        int lastTop = -1;
        for (const auto &[name, caption] : frames) {
            auto *frame = rig.settings->findChild<QGroupBox *>(QString::fromUtf16(name));
            QVERIFY(frame);
            QCOMPARE(frame->title(), QString::fromUtf16(caption));
            QVERIFY(frame->isVisible());
            // One under the other, in this order.
            QVERIFY(frame->y() > lastTop);
            lastTop = frame->y();
        }
        // The mic-shake mode cannot be chosen here.
        QVERIFY(!rig.settings->findChild<QLabel *>(QStringLiteral("Label检测模式"))->isVisible());
        QVERIFY(!rig.box(QStringLiteral("Combo摇麦模式"))->isVisible());
        QCOMPARE(rig.settings->findChild<QLabel *>(QStringLiteral("Label检测模式"))->text(),
                 QStringLiteral("检测模式"));
        // Every box of the model is there, and every visible one fits inside the window.
        for (const auto &box : rig.settings->model().boxes()) {
            ChoiceBoxWidget *combo = rig.box(box.name);
            QVERIFY2(combo, qPrintable(box.name));
            QCOMPARE(combo->count(), box.items.size());
            if (combo->isVisible())
                QVERIFY(
                    rig.settings->rect().contains(combo->mapTo(rig.settings, combo->rect().bottomRight())));
        }
    }

    void startUpShowsWhatTheShowHolds()
    {
        Rig rig;
        QCOMPARE(rig.window->dockedWindow(), rig.settings);
        // The load wrote 0 into three fields; everything else is as the show held it.
        QCOMPARE(rig.tool.show->MicShakeDetectTime, 0);
        QCOMPARE(rig.tool.show->MicShakeMode, 0);
        QCOMPARE(rig.tool.show->PowerOnScene, 0);
        for (const auto &box : rig.settings->model().boxes())
            QCOMPARE(rig.box(box.name)->currentText(), rig.held(box));
        QCOMPARE(rig.box(QStringLiteral("Combo空调地址"))->currentText(), QStringLiteral("300"));
        QCOMPARE(rig.box(QStringLiteral("Combo排风2打开"))->currentText(), QStringLiteral("17"));
        QCOMPARE(rig.box(QStringLiteral("Combo排风1打开"))->currentText(), QStringLiteral("0"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调通道"))->currentText(), QStringLiteral("0"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调低风_1"))->currentText(), QStringLiteral("0"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调关闭_4"))->currentText(), QStringLiteral("0"));
    }

    // The values are drawn in their fields, not only held: a user reads them. A field whose font
    // cannot place its text (a system font standing in for a missing one) shows an empty box
    // while currentText() still holds the value.
    void valuesArePaintedInTheirFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("narrow number box, 0") << QStringLiteral("Combo排风1打开") << QStringLiteral("0");
        QTest::newRow("narrow number box, 300") << QStringLiteral("Combo空调地址") << QStringLiteral("300");
        QTest::newRow("grid number box") << QStringLiteral("Combo空调关闭_4") << QStringLiteral("0");
        QTest::newRow("wide box, Chinese") << QStringLiteral("Combo开机场景") << QStringLiteral("全关");
        QTest::newRow("wide box, detection time")
            << QStringLiteral("Combo摇麦时间") << QStringLiteral("持续检测");
    }
    void valuesArePaintedInTheirFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Rig rig;
        QLineEdit *field = rig.box(name)->lineEdit();
        QCOMPARE(field->text(), text);
        QVERIFY(field->isVisible());
        const QImage shown = field->grab().toImage();
        field->setText(QString());
        const QImage empty = field->grab().toImage();
        field->setText(text);
        QCOMPARE(shown.size(), empty.size());
        // The pixels the text changed: a digit at the tool's size covers a few dozen.
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ink += shown.pixel(x, y) != empty.pixel(x, y) ? 1 : 0;
        QVERIFY2(ink >= 8, qPrintable(QStringLiteral("%1 pixels of \"%2\" drawn").arg(ink).arg(text)));
    }

    void detectionTimesEndAtWhatTheShowHolds()
    {
        Rig rig;
        ChoiceBoxWidget *time = rig.box(QStringLiteral("Combo摇麦时间"));
        QCOMPARE(time->itemText(time->count() - 1), QStringLiteral("60秒"));
        time->setCurrentIndex(59);
        QTest::keyClick(time, Qt::Key_Down);
        QCOMPARE(time->currentText(), QStringLiteral("60秒"));
        QCOMPARE(rig.tool.show->MicShakeDetectTime, 60);
        QTest::keyClick(time, Qt::Key_Down);
        QCOMPARE(time->currentText(), QStringLiteral("60秒"));
        QCOMPARE(rig.tool.show->MicShakeDetectTime, 60);
        // Shown again from the show, the box shows the same.
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        QCOMPARE(time->currentText(), QStringLiteral("60秒"));
    }

    void menuFillsFromTheShow()
    {
        Rig rig;
        rig.tool.show->FanAddress[1] = 17;
        rig.tool.show->AirConPowerOnState = 2;
        rig.tool.show->AirConChannelCount = 5;
        rig.tool.show->AirConHighLevels[4] = 99;
        rig.tool.show->MicShakeDetectTime = 45;
        rig.window->Fun_DockWindow(&rig.window->downloadWindow());
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        QCOMPARE(rig.window->dockedWindow(), rig.settings);
        QCOMPARE(rig.box(QStringLiteral("Combo排风1地址"))->currentText(), QStringLiteral("17"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调上电状态"))->currentText(), QStringLiteral("中风"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调通道"))->currentText(), QStringLiteral("5"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调高风_4"))->currentText(), QStringLiteral("99"));
        QCOMPARE(rig.box(QStringLiteral("Combo摇麦时间"))->currentText(), QStringLiteral("45秒"));
        // The show's zeros, the channel count's "0" included.
        QCOMPARE(rig.box(QStringLiteral("Combo排风1打开"))->currentText(), QStringLiteral("0"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调低风_1"))->currentText(), QStringLiteral("0"));
        // Filling writes nothing back.
        QCOMPARE(rig.tool.show->AirConChannelCount, 5);

        // Back to a fresh show's values: every number box reads "0".
        ShowData &show = *rig.tool.show;
        show.FanAddress[1] = show.AirConPowerOnState = show.AirConChannelCount = 0;
        show.AirConHighLevels[4] = show.MicShakeDetectTime = 0;
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        QCOMPARE(rig.box(QStringLiteral("Combo空调通道"))->currentText(), QStringLiteral("0"));
        QCOMPARE(rig.box(QStringLiteral("Combo开机场景"))->currentText(), QStringLiteral("全关"));
        QCOMPARE(rig.box(QStringLiteral("Combo空调上电状态"))->currentText(), QStringLiteral("关闭"));
        QCOMPARE(rig.box(QStringLiteral("Combo摇麦模式"))->currentText(), QStringLiteral("叠加"));

        // A value outside a position box's list leaves the box as it was.
        rig.tool.show->AirConPowerOnState = 3;
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        rig.tool.show->AirConPowerOnState = 9;
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        QCOMPARE(rig.box(QStringLiteral("Combo空调上电状态"))->currentText(), QStringLiteral("高风"));
        QCOMPARE(rig.tool.show->AirConPowerOnState, 9);
    }

    void picksAreWrittenAtOnce()
    {
        Rig rig;
        ChoiceBoxWidget *scene = rig.box(QStringLiteral("Combo开机场景"));
        QTest::keyClick(scene, Qt::Key_Down);
        QCOMPARE(scene->currentText(), QStringLiteral("全开"));
        QCOMPARE(rig.tool.show->PowerOnScene, 1);
        scene->setCurrentIndex(3);
        QCOMPARE(rig.tool.show->PowerOnScene, 1); // code-set, no pick
        QTest::keyClick(scene, Qt::Key_Down);
        QCOMPARE(scene->currentText(), QStringLiteral("场景3(明亮)"));
        QCOMPARE(rig.tool.show->PowerOnScene, 4);

        ChoiceBoxWidget *low3 = rig.box(QStringLiteral("Combo空调低风_3"));
        low3->setCurrentIndex(127);
        QTest::keyClick(low3, Qt::Key_Down);
        QCOMPARE(rig.tool.show->AirConLowLevels[3], 128);
        QCOMPARE(rig.tool.show->AirConLowLevels[2], 0);
        QCOMPARE(rig.tool.show->AirConMidLevels[3], 0);

        ChoiceBoxWidget *channels = rig.box(QStringLiteral("Combo空调通道"));
        QTest::keyClick(channels, Qt::Key_Down);
        QCOMPARE(rig.tool.show->AirConChannelCount, 5);
    }

    void typedKeysAndTheWheelChangeNothing()
    {
        Rig rig;
        rig.tool.show->AirConAddress = 12;
        rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
        ChoiceBoxWidget *address = rig.box(QStringLiteral("Combo空调地址"));
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("300"));
        QTest::keyClick(address, Qt::Key_Backspace);
        QTest::keyClick(address, Qt::Key_Delete);
        QTest::keyClick(address, Qt::Key_Return);
        QTest::keyClicks(address->lineEdit(), QStringLiteral("5"));
        QTest::keyClick(address->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(address->currentText(), QStringLiteral("12"));
        QCOMPARE(rig.tool.show->AirConAddress, 12);

        ChoiceBoxWidget *time = rig.box(QStringLiteral("Combo摇麦时间"));
        QTest::keyClicks(time, QStringLiteral("9"));
        QCOMPARE(time->currentText(), QStringLiteral("持续检测"));
        QCOMPARE(rig.tool.show->MicShakeDetectTime, 0);

        // The wheel scrolls the window around the box, never the box.
        QWheelEvent wheel(QPointF(5, 5), address->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(address, &wheel);
        QCOMPARE(address->currentText(), QStringLiteral("12"));
        QCOMPARE(rig.tool.show->AirConAddress, 12);
    }
};

QTEST_MAIN(TestGlobalSettingsWindow)
#include "tst_global_settings_window.moc"
