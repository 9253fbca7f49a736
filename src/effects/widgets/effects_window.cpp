// The effect window 效果生成.
#include "effects/widgets/effects_window.h"

#include "editor/colour_palette.h"
#include "effects/widgets/effect_swatches_widget.h"
#include "ui/message_service.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

namespace tz58
{

namespace
{

// The combo's item index is cast straight to EffectKind, so this list must follow the enum's
// order.
constexpr std::array<const char16_t *, EffectKindCount> EffectNames{
    u"单色追逐", u"彩虹", u"颜色渐变", u"频闪", u"呼吸", u"随机闪烁", u"擦除", u"圆", u"8字", u"直线"};
// Interval of the preview timer: every tick calls applyPreview, 25 times a second.
constexpr int PreviewTickMs = 40;

QColor qColour(const RgbColour &c)
{
    return QColor(c.red, c.green, c.blue);
}

QIcon swatchIcon(const RgbColour &c)
{
    // A 16-pixel square with a 1-pixel dark grey edge; drawRect(0,0,15,15) covers pixels 0 to 15.
    QPixmap pixmap(16, 16);
    pixmap.fill(qColour(c));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// Sets the object name and hands the widget back, so it can be named as it is created.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QSpinBox *spin(const QString &name, int low, int high)
{
    auto *box = named(new QSpinBox, name);
    box->setRange(low, high);
    // With keyboard tracking off, valueChanged fires once typing ends (Enter, arrows or focus
    // loss), not on every digit. Each edit regenerates the effect.
    box->setKeyboardTracking(false);
    return box;
}

QPushButton *pushButton(const QString &name, const QString &caption)
{
    return named(new QPushButton(caption), name);
}

QString fixtureText(const EffectsModel::FixtureRow &row)
{
    // A remark that is empty or only whitespace leaves just the fixture number, e.g. "灯具 3".
    const QString remark = row.remark.trimmed();
    return remark.isEmpty() ? QStringLiteral("灯具 %1").arg(row.fixture)
                            : QStringLiteral("灯具 %1  %2").arg(row.fixture).arg(remark);
}

} // namespace

// Gives an empty text for an outcome with no problem. The Settings case leaves the switch and
// picks its message from settingsProblem.
QString effectProblemText(const EffectOutcome &outcome)
{
    switch (outcome.problem) {
    case EffectProblem::None:
        return {};
    case EffectProblem::TooManySteps:
        return QStringLiteral("效果需要 %1 步，程序只剩 %2 步可用（最多200步），未写入！")
            .arg(outcome.needed)
            .arg(outcome.free);
    case EffectProblem::NoFixtures:
        return QStringLiteral("请至少勾选一个已配接的灯具！");
    case EffectProblem::NoMovingHeads:
        return QStringLiteral("勾选的灯具没有 x 和 y 通道，无法生成图形！");
    case EffectProblem::NoProgram:
        return QStringLiteral("请先打开一个程序！");
    case EffectProblem::Settings:
        break;
    }
    return outcome.settingsProblem == EffectSettingsProblem::Colours
               ? QStringLiteral("颜色渐变需要2到8种颜色！")
               : QStringLiteral("效果设置超出范围！");
}

EffectsWindow::EffectsWindow(EffectsModel &model, MessageService &messages, QWidget *parent)
    : QWidget(parent, Qt::Tool), model_(model), messages_(messages)
{
    setObjectName(QStringLiteral("Form效果生成"));
    setWindowTitle(QStringLiteral("效果生成"));
    // A cancelled QColorDialog returns an invalid colour, which becomes nullopt; every caller then
    // changes nothing.
    chooser_ = [this](RgbColour start) -> std::optional<RgbColour> {
        const QColor c = QColorDialog::getColor(qColour(start), this, QStringLiteral("选择颜色"));
        if (!c.isValid())
            return std::nullopt;
        return RgbColour{c.red(), c.green(), c.blue()};
    };
    previewTimer_.setInterval(PreviewTickMs);
    // The timer is connected before build() creates the widgets, but it cannot fire until
    // playClicked starts it.
    connect(&previewTimer_, &QTimer::timeout, this, &EffectsWindow::applyPreview);
    build();
}

void EffectsWindow::build()
{
    auto *top = new QHBoxLayout(this);

    // The fixtures in room order.
    auto *fixtureBox = new QVBoxLayout;
    fixtureBox->addWidget(
        label(this, QStringLiteral("Label灯具"), QStringLiteral("灯具（勾选；拖动或上移下移排顺序）")));
    fixtures_ = named(new QListWidget, QStringLiteral("List灯具"));
    // Items can be dragged only within the list. The model learns the new order through rowsMoved
    // and orderFromList.
    fixtures_->setDragDropMode(QAbstractItemView::InternalMove);
    fixtures_->setDefaultDropAction(Qt::MoveAction);
    fixtures_->setSelectionMode(QAbstractItemView::SingleSelection);
    fixtures_->setMinimumWidth(150);
    fixtureBox->addWidget(fixtures_);
    auto *moves = new QGridLayout;
    QPushButton *up = pushButton(QStringLiteral("Command上移"), QStringLiteral("上移"));
    QPushButton *down = pushButton(QStringLiteral("Command下移"), QStringLiteral("下移"));
    QPushButton *all = pushButton(QStringLiteral("Command全选"), QStringLiteral("全选"));
    QPushButton *none = pushButton(QStringLiteral("Command全不选"), QStringLiteral("全不选"));
    moves->addWidget(up, 0, 0);
    moves->addWidget(down, 0, 1);
    moves->addWidget(all, 1, 0);
    moves->addWidget(none, 1, 1);
    fixtureBox->addLayout(moves);
    top->addLayout(fixtureBox);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    // Each setTicked regenerates only for a row whose tick really changes. The widgets are updated
    // once, after all rows.
    const auto tickAll = [this](bool ticked) {
        for (int row = 0; row < int(model_.rows().size()); ++row)
            model_.setTicked(row, ticked);
        applyModel();
    };
    connect(all, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    // itemChanged fires for any change to an item, not only its check box. applyFixtureList blocks
    // these signals while it writes, and setTicked ignores an unchanged tick.
    connect(fixtures_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        model_.setTicked(fixtures_->row(item), item->checkState() == Qt::Checked);
        applyModel();
    });
    connect(fixtures_->model(), &QAbstractItemModel::rowsMoved, this, &EffectsWindow::orderFromList);

    // The effect, its colours and its settings.
    auto *middle = new QVBoxLayout;
    auto *effectForm = new QFormLayout;
    effect_ = named(new QComboBox, QStringLiteral("Combo效果"));
    for (const char16_t *name : EffectNames)
        effect_->addItem(QString::fromUtf16(name));
    effectForm->addRow(QStringLiteral("效果"), effect_);
    middle->addLayout(effectForm);
    // activated fires only on a user's choice, so applySettings setting the index does not choose
    // the effect again.
    connect(effect_, &QComboBox::activated, this, [this](int index) {
        model_.chooseEffect(EffectKind(index));
        applyModel();
    });

    auto *colourGroup = named(new QGroupBox(QStringLiteral("颜色")), QStringLiteral("Frame颜色"));
    auto *colourLayout = new QVBoxLayout(colourGroup);
    colours_ = named(new QListWidget, QStringLiteral("List颜色"));
    colours_->setFlow(QListView::LeftToRight);
    colours_->setMaximumHeight(44);
    colourLayout->addWidget(colours_);
    auto *palette = new QGridLayout;
    for (const Swatch &s : ColourPalette::swatches()) {
        auto *b = pushButton(QStringLiteral("Command取色_%1").arg(s.index), QString());
        b->setFixedSize(22, 16);
        b->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(qColour(s.colour).name()));
        b->setToolTip(QStringLiteral("取色板：换掉选中的颜色"));
        // The grid row and column come from each palette swatch's place rectangle.
        palette->addWidget(b, s.place.top() / 360, s.place.left() / 600);
        connect(b, &QPushButton::clicked, this,
                [this, colour = s.colour] { setColour(std::max(0, colours_->currentRow()), colour); });
    }
    colourLayout->addLayout(palette);
    auto *colourButtons = new QHBoxLayout;
    QPushButton *add = pushButton(QStringLiteral("Command添加颜色"), QStringLiteral("添加"));
    QPushButton *remove = pushButton(QStringLiteral("Command删除颜色"), QStringLiteral("删除"));
    QPushButton *choose = pushButton(QStringLiteral("Command选择颜色"), QStringLiteral("调色…"));
    background_ = pushButton(QStringLiteral("Command背景色"), QStringLiteral("背景色…"));
    for (QPushButton *b : {add, remove, choose, background_})
        colourButtons->addWidget(b);
    colourLayout->addLayout(colourButtons);
    middle->addWidget(colourGroup);
    connect(add, &QPushButton::clicked, this, [this] {
        edit([](EffectSettings &s) {
            // Adding stops at MaxColours. A new colour copies the last one, or is white when the
            // list is empty. The last row is then selected.
            if (int(s.colours.size()) < EffectSettings::MaxColours)
                s.colours.push_back(s.colours.empty() ? RgbColour{255, 255, 255} : s.colours.back());
        });
        colours_->setCurrentRow(colours_->count() - 1);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The row is read before the edit. The last remaining colour is never removed, and an
        // invalid row removes nothing.
        const int row = colours_->currentRow();
        edit([row](EffectSettings &s) {
            if (s.colours.size() > 1 && row >= 0 && row < int(s.colours.size()))
                s.colours.erase(s.colours.begin() + row);
        });
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        // With no selection the first colour is edited. An empty colour list, or no chooser, does
        // nothing.
        const int row = std::max(0, colours_->currentRow());
        if (row >= int(model_.settings().colours.size()) || !chooser_)
            return;
        if (const auto c = chooser_(model_.settings().colours[std::size_t(row)]))
            setColour(row, *c);
    });
    connect(background_, &QPushButton::clicked, this, [this] {
        if (!chooser_)
            return;
        if (const auto c = chooser_(model_.settings().background))
            edit([c](EffectSettings &s) { s.background = *c; });
    });

    auto *shape = new QFormLayout;
    block_ = spin(QStringLiteral("Spin块大小"), 1, FixtureCount);
    spread_ = spin(QStringLiteral("Spin相位差"), 0, 360);
    alternate_ = named(new QCheckBox(QStringLiteral("相邻灯具交替")), QStringLiteral("Check交替"));
    seed_ = spin(QStringLiteral("Spin种子"), 0, 999999);
    QPushButton *newSeed = pushButton(QStringLiteral("Command新种子"), QStringLiteral("换一个"));
    density_ = spin(QStringLiteral("Spin密度"), 1, 100);
    centreX_ = spin(QStringLiteral("Spin中心X"), 0, 255);
    centreY_ = spin(QStringLiteral("Spin中心Y"), 0, 255);
    sizeX_ = spin(QStringLiteral("Spin大小X"), 0, 255);
    sizeY_ = spin(QStringLiteral("Spin大小Y"), 0, 255);
    auto *seedRow = new QHBoxLayout;
    seedRow->addWidget(seed_);
    seedRow->addWidget(newSeed);
    auto *centreRow = new QHBoxLayout;
    centreRow->addWidget(centreX_);
    centreRow->addWidget(centreY_);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeX_);
    sizeRow->addWidget(sizeY_);
    shape->addRow(QStringLiteral("一起点亮的灯具数"), block_);
    shape->addRow(QStringLiteral("首尾相位差（度）"), spread_);
    shape->addRow(QString(), alternate_);
    shape->addRow(QStringLiteral("随机种子"), seedRow);
    shape->addRow(QStringLiteral("点亮比例（%）"), density_);
    shape->addRow(QStringLiteral("中心 x / y"), centreRow);
    shape->addRow(QStringLiteral("大小 x / y"), sizeRow);
    middle->addLayout(shape);
    // Connects a spin box so that each committed value is written, through edit, into the given
    // int field of the settings.
    const auto onSpin = [this](QSpinBox *box, int EffectSettings::*field) {
        connect(box, &QSpinBox::valueChanged, this,
                [this, field](int v) { edit([&](EffectSettings &s) { s.*field = v; }); });
    };
    onSpin(block_, &EffectSettings::blockSize);
    onSpin(spread_, &EffectSettings::spread);
    onSpin(density_, &EffectSettings::density);
    onSpin(centreX_, &EffectSettings::centreX);
    onSpin(centreY_, &EffectSettings::centreY);
    onSpin(sizeX_, &EffectSettings::sizeX);
    onSpin(sizeY_, &EffectSettings::sizeY);
    // The seed spin covers 0 to 999999; the value is stored as an unsigned 32-bit seed.
    connect(seed_, &QSpinBox::valueChanged, this,
            [this](int v) { edit([v](EffectSettings &s) { s.seed = std::uint32_t(v); }); });
    connect(newSeed, &QPushButton::clicked, this, [this] {
        // bounded(1000000) gives 0 to 999999, the seed spin's own range.
        const auto v = int(QRandomGenerator::global()->bounded(1000000));
        edit([v](EffectSettings &s) { s.seed = std::uint32_t(v); });
    });
    connect(alternate_, &QCheckBox::toggled, this,
            [this](bool on) { edit([on](EffectSettings &s) { s.alternate = on; }); });
    top->addLayout(middle);

    // Timing, placement, preview and the two buttons.
    auto *right = new QVBoxLayout;
    auto *timing = new QFormLayout;
    steps_ = spin(QStringLiteral("Spin每周期步数"), 1, EffectSettings::MaxStepsPerCycle);
    cycles_ = spin(QStringLiteral("Spin周期数"), 1, EffectSettings::MaxCycles);
    duration_ = spin(QStringLiteral("Spin步长"), EffectSettings::MinDuration, EffectSettings::MaxDuration);
    duration_->setSuffix(QStringLiteral(" ×0.1秒"));
    direction_ = named(new QComboBox, QStringLiteral("Combo方向"));
    // The index is cast straight to EffectDirection, so these names must follow that enum's order.
    direction_->addItems({QStringLiteral("正向"), QStringLiteral("反向"), QStringLiteral("往返")});
    fade_ = named(new QCheckBox(QStringLiteral("步与步之间渐变")), QStringLiteral("Check渐变"));
    placement_ = named(new QComboBox, QStringLiteral("Combo位置"));
    // The index is cast to EffectPlacement: replace, insert after the current step, append.
    placement_->addItems({QStringLiteral("替换程序的所有步"), QStringLiteral("插入到当前步之后"),
                          QStringLiteral("追加到最后")});
    timing->addRow(QStringLiteral("每周期步数"), steps_);
    timing->addRow(QStringLiteral("周期数"), cycles_);
    timing->addRow(QStringLiteral("步长"), duration_);
    timing->addRow(QStringLiteral("方向"), direction_);
    timing->addRow(QString(), fade_);
    timing->addRow(QStringLiteral("写到"), placement_);
    right->addLayout(timing);
    onSpin(steps_, &EffectSettings::stepsPerCycle);
    onSpin(cycles_, &EffectSettings::cycles);
    onSpin(duration_, &EffectSettings::duration);
    connect(direction_, &QComboBox::activated, this,
            [this](int i) { edit([i](EffectSettings &s) { s.direction = EffectDirection(i); }); });
    connect(fade_, &QCheckBox::toggled, this,
            [this](bool on) { edit([on](EffectSettings &s) { s.fade = on; }); });
    connect(placement_, &QComboBox::activated, this,
            [this](int i) { edit([i](EffectSettings &s) { s.placement = EffectPlacement(i); }); });
    summary_ = label(this, QStringLiteral("Label步数"), QString());
    summary_->setWordWrap(true);
    right->addWidget(summary_);

    right->addWidget(label(this, QStringLiteral("Label预览"), QStringLiteral("预览（按灯具顺序）")));
    swatches_ = named(new EffectSwatchesWidget, QStringLiteral("Picture预览"));
    swatches_->setMinimumSize(260, 80);
    right->addWidget(swatches_);
    auto *previewRow = new QHBoxLayout;
    play_ = pushButton(QStringLiteral("Command播放"), QStringLiteral("播放"));
    previewStep_ = label(this, QStringLiteral("Label预览步"), QString());
    previewRow->addWidget(play_);
    previewRow->addWidget(previewStep_, 1);
    right->addLayout(previewRow);
    connect(play_, &QPushButton::clicked, this, &EffectsWindow::playClicked);
    right->addStretch(1);
    auto *actions = new QHBoxLayout;
    QPushButton *generate = pushButton(QStringLiteral("Command生成"), QStringLiteral("生成"));
    QPushButton *close = pushButton(QStringLiteral("Command关闭"), QStringLiteral("关闭"));
    actions->addWidget(generate);
    actions->addWidget(close);
    right->addLayout(actions);
    connect(generate, &QPushButton::clicked, this, &EffectsWindow::generateClicked);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    top->addLayout(right);
}

void EffectsWindow::showEvent(QShowEvent *event)
{
    // Refreshing on each show picks up patch changes and the editor's current step since the
    // window was last open.
    refresh();
    QWidget::showEvent(event);
}

void EffectsWindow::hideEvent(QHideEvent *event)
{
    // A hidden window plays nothing, and the live preview goes back to the edited step.
    model_.stop();
    previewTimer_.stop();
    // Runs after stop() so the swatches show the current step's colours and the play button reads
    // 播放 again.
    applyPreview();
    QWidget::hideEvent(event);
}

void EffectsWindow::refresh()
{
    model_.reloadFixtures();
    applyModel();
}

// In this order: the fixture list, then the settings (whose summary runs check()), then the
// swatches.
void EffectsWindow::applyModel()
{
    applyFixtureList();
    applySettings();
    applyPreview();
}

void EffectsWindow::applyFixtureList()
{
    // The widget's own signals only: the view must still hear of the rows its model gets.
    const QSignalBlocker block(fixtures_);
    const auto &rows = model_.rows();
    // Items are reused by position. Surplus items are deleted from the end, and an item's data,
    // text and tick are written only when they differ.
    while (fixtures_->count() > int(rows.size()))
        delete fixtures_->takeItem(fixtures_->count() - 1);
    for (int i = 0; i < int(rows.size()); ++i) {
        const EffectsModel::FixtureRow &row = rows[std::size_t(i)];
        QListWidgetItem *item = fixtures_->item(i);
        if (!item) {
            item = new QListWidgetItem(fixtures_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                           Qt::ItemIsDragEnabled);
        }
        if (item->data(Qt::UserRole).toInt() != row.fixture)
            item->setData(Qt::UserRole, row.fixture);
        if (item->text() != fixtureText(row))
            item->setText(fixtureText(row));
        const Qt::CheckState state = row.ticked ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
        item->setIcon(swatchIcon(row.colour));
    }
}

void EffectsWindow::applySettings()
{
    const EffectSettings &s = model_.settings();
    // Each setter writes only a differing value, with the widget's signals blocked, so copying the
    // model into the widgets never starts an edit.
    const auto setSpin = [](QSpinBox *box, int v) {
        if (box->value() != v) {
            const QSignalBlocker block(box);
            box->setValue(v);
        }
    };
    const auto setCheck = [](QCheckBox *box, bool on) {
        if (box->isChecked() != on) {
            const QSignalBlocker block(box);
            box->setChecked(on);
        }
    };
    const auto setIndex = [](QComboBox *box, int i) {
        if (box->currentIndex() != i) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(i);
        }
    };
    setIndex(effect_, int(s.kind));
    setSpin(block_, s.blockSize);
    setSpin(spread_, s.spread);
    setCheck(alternate_, s.alternate);
    // A seed above 999999 is shown as 999999, but the model keeps it until the spin is edited.
    setSpin(seed_, int(std::min<std::uint32_t>(s.seed, 999999)));
    setSpin(density_, s.density);
    setSpin(centreX_, s.centreX);
    setSpin(centreY_, s.centreY);
    setSpin(sizeX_, s.sizeX);
    setSpin(sizeY_, s.sizeY);
    setSpin(steps_, s.stepsPerCycle);
    setSpin(cycles_, s.cycles);
    setSpin(duration_, s.duration);
    setIndex(direction_, int(s.direction));
    setCheck(fade_, s.fade);
    setIndex(placement_, int(s.placement));

    // Only the settings the effect uses can be changed.
    const EffectKind k = s.kind;
    const bool shape = isShapeEffect(k);
    block_->setEnabled(k == EffectKind::Chase);
    spread_->setEnabled(k == EffectKind::Rainbow || k == EffectKind::ColourFade || k == EffectKind::Breathe ||
                        shape);
    alternate_->setEnabled(k == EffectKind::Strobe);
    seed_->setEnabled(k == EffectKind::Twinkle);
    density_->setEnabled(k == EffectKind::Twinkle);
    for (QSpinBox *box : {centreX_, centreY_, sizeX_, sizeY_})
        box->setEnabled(shape);
    colours_->setEnabled(!shape && k != EffectKind::Rainbow);
    background_->setEnabled(k == EffectKind::Chase || k == EffectKind::Strobe || k == EffectKind::Twinkle ||
                            k == EffectKind::Wipe);

    // The colour list is rebuilt from the settings, and the old selection is kept when it still
    // fits the new count.
    const int current = colours_->currentRow();
    {
        const QSignalBlocker block(colours_);
        colours_->clear();
        for (const RgbColour &c : s.colours) {
            auto *item = new QListWidgetItem(swatchIcon(c), QString(), colours_);
            item->setToolTip(qColour(c).name());
        }
        colours_->setCurrentRow(std::clamp(current, 0, colours_->count() - 1));
    }
    background_->setIcon(swatchIcon(s.background));

    const EffectOutcome check = model_.check();
    // Shows the program, steps needed and steps free, or the reason a 生成 now would be refused.
    setTextIfDiffers(summary_, check.ok() ? QStringLiteral("写入程序 %1：共 %2 步，可用 %3 步。")
                                                .arg(model_.program())
                                                .arg(check.needed)
                                                .arg(check.free)
                                          : effectProblemText(check));
}

void EffectsWindow::applyPreview()
{
    swatches_->setColours(model_.swatches());
    const int step = model_.previewStep();
    setTextIfDiffers(previewStep_,
                     step > 0 ? QStringLiteral("第 %1 / %2 步").arg(step).arg(model_.player().steps().size())
                              : QString());
    setTextIfDiffers(play_, model_.playing() ? QStringLiteral("停止") : QStringLiteral("播放"));
    // The timer stops itself once the model has stopped, for example when a regeneration left the
    // preview empty.
    if (!model_.playing())
        previewTimer_.stop();
}

void EffectsWindow::playClicked()
{
    // A second click stops the preview.
    if (model_.playing()) {
        model_.stop();
    } else {
        model_.play();
        // The model plays only when the effect has steps. Otherwise the timer stays off and
        // check() gives the reason to show.
        if (model_.playing())
            previewTimer_.start();
        else
            messages_.information(effectProblemText(model_.check()));
    }
    applyPreview();
}

void EffectsWindow::generateClicked()
{
    // Runs before generate(), which stops the preview, so no tick lands between generating and
    // applyModel.
    previewTimer_.stop();
    const EffectOutcome out = model_.generate();
    // Updated whatever the outcome: generate() stopped the preview, and on success it also
    // reloaded the fixtures.
    applyModel();
    if (!out.ok()) {
        messages_.information(effectProblemText(out));
        return;
    }
    // Runs only after a write that succeeded.
    if (writtenAction_)
        writtenAction_();
}

void EffectsWindow::orderFromList()
{
    // A drag reordered the list's items: the model follows the order they now stand in.
    for (int i = 0; i < fixtures_->count(); ++i) {
        const int f = fixtures_->item(i)->data(Qt::UserRole).toInt();
        const auto &rows = model_.rows();
        for (int j = i; j < int(rows.size()); ++j)
            if (rows[std::size_t(j)].fixture == f) {
                model_.moveRow(j, i);
                break;
            }
    }
    applyModel();
}

void EffectsWindow::moveSelected(int by)
{
    const int row = fixtures_->currentRow();
    // No selection (row -1), or a move past either end, makes moveRow return false and nothing
    // changes.
    if (!model_.moveRow(row, row + by))
        return;
    applyModel();
    // Selected again after applyModel, so the selection follows the moved fixture.
    fixtures_->setCurrentRow(row + by);
}

void EffectsWindow::setColour(int index, RgbColour colour)
{
    // An index outside the colour list changes nothing.
    edit([index, colour](EffectSettings &s) {
        if (index >= 0 && index < int(s.colours.size()))
            s.colours[std::size_t(index)] = colour;
    });
}

} // namespace tz58
