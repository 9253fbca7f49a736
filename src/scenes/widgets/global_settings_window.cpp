// The global settings window.
#include "scenes/widgets/global_settings_window.h"

#include "ui/choice_box_widget.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringListModel>
#include <QVBoxLayout>

namespace tz58
{

namespace
{

// Widths in twips go through twipsToPixels. Position boxes, whose lists hold text, get the wider
// width; number boxes get the narrower one.
constexpr int NumberBoxWidthTwips = 1080;
constexpr int TextBoxWidthTwips = 1950;
constexpr QMargins WindowMargins = twipsMargins(240, 180, 240, 240);
constexpr int FrameGapTwips = 150;
// Between the groups of boxes in a row, and between the columns of a grid of boxes.
constexpr int GroupGapTwips = 360;
constexpr int ColumnGapTwips = 120;
constexpr int NarrowColumnGapTwips = 90;

} // namespace

// The frames are built before the loop below, so boxes_ already holds every box by name.
// boxes_.at() throws std::out_of_range for any model box that no frame created.
GlobalSettingsWindow::GlobalSettingsWindow(ShowData &show, QWidget *parent) : QWidget(parent), model_(show)
{
    setObjectName(QStringLiteral("Form全局设置"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(WindowMargins);
    layout->setSpacing(twipsToPixels(FrameGapTwips));
    layout->addWidget(buildMicShakeFrame());
    layout->addWidget(buildPowerOnFrame());
    layout->addWidget(buildFanFrame());
    layout->addWidget(buildAirConFrame());
    layout->addStretch(1);

    for (const GlobalSettingsModel::Box &box : model_.boxes()) {
        ChoiceBoxWidget *combo = boxes_.at(box.name);
        // Many boxes offer the same hundreds of numbers: they share one read-only list model
        // instead of each holding an item object per number.
        QStringListModel *&items = itemModels_[box.items];
        if (!items)
            items = new QStringListModel(box.items, this);
        combo->setModel(items);
        // QComboBox::activated fires only on a user's pick, not on setCurrentIndex, so filling the
        // boxes below writes nothing back. The lambda keeps a reference to the model's Box, so the
        // model's box list must stay in place while the window lives.
        connect(combo, &QComboBox::activated, this, [this, &box](int index) { model_.choose(box, index); });
    }
    // The load runs after the lists are attached and before the fill, so the boxes show the values
    // the load wrote.
    model_.load();
    // The boxes show what the show holds from the start, so that nothing is downloaded that the
    // user has not seen.
    Fun_Form全局设置_初始化();
    // The size is fixed after the boxes are filled, so the window keeps one size whatever they
    // show.
    setFixedSize(sizeHint());
}

void GlobalSettingsWindow::Fun_Form全局设置_初始化()
{
    // Number boxes show the stored value as text, so even a value missing from the list is
    // displayed. Position boxes move only when fillFor yields a position.
    for (const GlobalSettingsModel::Box &box : model_.boxes()) {
        const GlobalSettingsModel::Fill fill = model_.fillFor(box);
        ChoiceBoxWidget *combo = boxes_.at(box.name);
        if (box.kind == GlobalSettingsModel::Kind::Number)
            combo->showText(fill.text);
        else if (fill.position)
            combo->setCurrentIndex(*fill.position);
    }
}

ChoiceBoxWidget *GlobalSettingsWindow::comboBox(const QString &name) const
{
    // find is used instead of at, so an unknown name gives nullptr rather than throwing.
    const auto found = boxes_.find(name);
    return found == boxes_.end() ? nullptr : found->second;
}

ChoiceBoxWidget *GlobalSettingsWindow::addBox(const QString &name, QWidget *parent)
{
    auto *combo = new ChoiceBoxWidget(parent);
    combo->setObjectName(name);
    // A name the model does not know gives a null box, and that box gets the number width.
    const GlobalSettingsModel::Box *box = model_.box(name);
    combo->setFixedWidth(twipsToPixels(
        box && box->kind == GlobalSettingsModel::Kind::Position ? TextBoxWidthTwips : NumberBoxWidthTwips));
    // Adding a second box with the same name replaces the first one in boxes_.
    boxes_[name] = combo;
    return combo;
}

QGroupBox *GlobalSettingsWindow::buildMicShakeFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("摇麦设置"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(label(frame, QStringLiteral("Label检测时间"), QStringLiteral("检测时间")));
    row->addWidget(addBox(QStringLiteral("Combo摇麦时间"), frame));
    row->addSpacing(twipsToPixels(GroupGapTwips));
    QLabel *modeLabel = label(frame, QStringLiteral("Label检测模式"), QStringLiteral("检测模式"));
    // The hidden mode box is still registered in boxes_, so the constructor loop binds and fills
    // it like the others.
    ChoiceBoxWidget *mode = addBox(QStringLiteral("Combo摇麦模式"), frame);
    // The mode cannot be chosen here: it keeps what the load wrote or what a loaded show holds.
    modeLabel->hide();
    mode->hide();
    row->addWidget(modeLabel);
    row->addWidget(mode);
    row->addStretch(1);
    return frame;
}

QGroupBox *GlobalSettingsWindow::buildPowerOnFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("开机场景"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(addBox(QStringLiteral("Combo开机场景"), frame));
    row->addStretch(1);
    return frame;
}

QGroupBox *GlobalSettingsWindow::buildFanFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("DMX512 排风（排风1、排风2）  地址为0关闭功能"), this);
    frame->setObjectName(QStringLiteral("Frame排风"));
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(twipsToPixels(ColumnGapTwips));
    // Each fan takes one grid row of four label/box pairs, labels in the even columns 0 to 6 and
    // boxes in the odd ones. For example, the "打开" pair of fan 2 sits in row 1: "Label排风2打开" in
    // column 4 and "Combo排风2打开" in column 5. Only the first label of a row shows the full name,
    // such as "排风2地址".
    for (int fan = 1; fan <= FanCount; ++fan) {
        const QString prefix = QStringLiteral("排风%1").arg(fan);
        int column = 0;
        for (const char16_t *part : {u"地址", u"上电", u"打开", u"关闭"}) {
            const QString name = prefix + QString::fromUtf16(part);
            const QString text = column == 0 ? name : QString::fromUtf16(part);
            grid->addWidget(label(frame, QStringLiteral("Label") + name, text), fan - 1, column++,
                            Qt::AlignRight);
            grid->addWidget(addBox(QStringLiteral("Combo") + name, frame), fan - 1, column++);
        }
    }
    // Column 8 is the first one after the eight used columns, so it takes up any extra width.
    grid->setColumnStretch(8, 1);
    return frame;
}

QGroupBox *GlobalSettingsWindow::buildAirConFrame()
{
    auto *frame =
        new QGroupBox(QStringLiteral("DMX512 空调（5通道 低、中、高、阀开、阀关）    地址为0关闭功能"), this);
    frame->setObjectName(QStringLiteral("Frame空调"));
    auto *row = new QHBoxLayout(frame);

    auto *left = new QGridLayout;
    left->addWidget(label(frame, QStringLiteral("Label空调地址"), QStringLiteral("空调地址")), 0, 0,
                    Qt::AlignRight);
    left->addWidget(addBox(QStringLiteral("Combo空调地址"), frame), 0, 1);
    left->addWidget(label(frame, QStringLiteral("Label空调通道"), QStringLiteral("空调通道数")), 1, 0,
                    Qt::AlignRight);
    left->addWidget(addBox(QStringLiteral("Combo空调通道"), frame), 1, 1);
    left->addWidget(label(frame, QStringLiteral("Label空调上电状态"), QStringLiteral("上电状态")), 2, 0,
                    Qt::AlignRight);
    left->addWidget(addBox(QStringLiteral("Combo空调上电状态"), frame), 2, 1);
    // The empty row 3 stretches, which keeps the three label/box rows at the top.
    left->setRowStretch(3, 1);
    row->addLayout(left);
    row->addSpacing(twipsToPixels(GroupGapTwips));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(twipsToPixels(NarrowColumnGapTwips));
    // Channel headings fill row 0 in columns 1 to AirConChannelMax; column 0 holds the state
    // labels of the rows below.
    for (int channel = 1; channel <= AirConChannelMax; ++channel)
        grid->addWidget(
            label(frame, QStringLiteral("Label通道_%1").arg(channel), QStringLiteral("通道%1").arg(channel)),
            0, channel, Qt::AlignHCenter);
    const char16_t *rows[] = {u"关闭", u"低风", u"中风", u"高风"};
    // State r goes in grid row r + 1. For example, the 低风 box of channel 3 is "Combo空调低风_3" in row
    // 2, column 3.
    for (int r = 0; r < 4; ++r) {
        const QString state = QString::fromUtf16(rows[r]);
        grid->addWidget(label(frame, QStringLiteral("Label空调行_") + state, state), r + 1, 0,
                        Qt::AlignRight);
        for (int channel = 1; channel <= AirConChannelMax; ++channel)
            grid->addWidget(addBox(QStringLiteral("Combo空调%1_%2").arg(state).arg(channel), frame), r + 1,
                            channel);
    }
    row->addLayout(grid);
    row->addStretch(1);
    return frame;
}

} // namespace tz58
