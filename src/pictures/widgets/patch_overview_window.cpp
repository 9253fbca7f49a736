// The patch overview window.
#include "pictures/widgets/patch_overview_window.h"
#include "pictures/widgets/address_map_widget.h"
#include "ui/widget_kit.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

namespace tz58
{

namespace
{
// Background given to every cell of a fixture's row when any warning names that fixture.
constexpr QColor WarnedRowColour(255, 215, 215);
// The fixture table and the warnings list share this height, so the two lists stand level side by
// side.
constexpr int ListHeight = 230;

// Builds a read-only cell: it is enabled and selectable but has no editable flag. Vertical
// centring is always added to the horizontal alignment the caller gives.
QTableWidgetItem *item(const QString &text, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setTextAlignment(alignment | Qt::AlignVCenter);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}
} // namespace

PatchOverviewWindow::PatchOverviewWindow(const ShowData &show, const EditingContext &context, QWidget *parent)
    : QWidget(parent), show_(show), context_(context)
{
    // The object names set here and below let each part be found by name.
    setObjectName(QStringLiteral("Form配接总览"));
    setWindowTitle(QStringLiteral("配接总览"));
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(6);

    auto *head = new QHBoxLayout;
    QLabel *title = label(this, QStringLiteral("Label配接总览"), QStringLiteral("配接总览"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    head->addWidget(title);
    stepLabel_ = label(this, QStringLiteral("Label颜色来源"), QString());
    head->addWidget(stepLabel_, 1);
    layout->addLayout(head);

    layout->addWidget(
        label(this, QStringLiteral("Label图例"),
              QStringLiteral("数字：灯具起始地址　颜色：灯具的颜色（不亮为浅黄）　红色斜线：地址重叠"
                             "　蓝色底线：排风/空调通道　点击灯具在配接面板中打开")));
    // The map reads overview_, which refresh() updates and then tells the map which cells to
    // repaint.
    map_ = new AddressMapWidget(overview_, this);
    layout->addWidget(map_);
    connect(map_, &AddressMapWidget::fixtureClicked, this, &PatchOverviewWindow::fixtureChosen);

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(label(this, QStringLiteral("Label灯具列表"), QStringLiteral("已配接灯具")));
    list_ = new QTableWidget(0, 4, this);
    list_->setObjectName(QStringLiteral("Table灯具列表"));
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("灯具"), QStringLiteral("地址"), QStringLiteral("通道数"), QStringLiteral("备注")});
    list_->verticalHeader()->setVisible(false);
    list_->verticalHeader()->setDefaultSectionSize(20);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, 48);
    list_->setColumnWidth(1, 80);
    list_->setColumnWidth(2, 56);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFixedSize(410, ListHeight);
    // The table rows follow shownFixtures_ index by index, so a row number maps straight to a
    // fixture. The bounds check guards rows with no entry behind them.
    connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && std::size_t(row) < shownFixtures_.size())
            emit fixtureChosen(shownFixtures_[std::size_t(row)].fixture);
    });
    left->addWidget(list_);
    lists->addLayout(left);

    auto *right = new QVBoxLayout;
    right->addWidget(label(this, QStringLiteral("Label配接警告"), QStringLiteral("警告")));
    warnings_ = new QListWidget(this);
    warnings_->setObjectName(QStringLiteral("List配接警告"));
    warnings_->setFixedHeight(ListHeight);
    // When there are no warnings, the only row is the "no problems" item at row 0. It falls
    // outside the empty shownWarnings_, so clicking it reports no fixture.
    connect(warnings_, &QListWidget::itemClicked, this, [this](QListWidgetItem *clicked) {
        const int row = warnings_->row(clicked);
        if (row >= 0 && std::size_t(row) < shownWarnings_.size())
            emit fixtureChosen(shownWarnings_[std::size_t(row)].fixture);
    });
    right->addWidget(warnings_);
    lists->addLayout(right, 1);
    layout->addLayout(lists);

    // The window is at least the map's width plus 24 pixels, which is the 12 + 12 side margins.
    // The size is fixed, so the layout never stretches it.
    setFixedSize(sizeHint().expandedTo(QSize(map_->width() + 24, 0)));
    // Runs once here so the map, label and lists hold data before the window is first shown.
    refresh();
}

void PatchOverviewWindow::showEvent(QShowEvent *event)
{
    // Runs before the base class, so the window already shows the current show and step when it
    // becomes visible.
    refresh();
    QWidget::showEvent(event);
}

void PatchOverviewWindow::refresh()
{
    // This only chooses the label text; the overview is updated with the context's numbers either
    // way.
    const bool program = context_.CurrentProgram >= 1 && context_.CurrentProgram <= ProgramCount;
    // update() returns the cells that changed, and only those are repainted.
    map_->repaintCells(overview_.update(show_, context_.CurrentProgram, context_.CurrentStep));
    setTextIfDiffers(
        stepLabel_,
        program ? QStringLiteral("颜色：程序%1 第%2步").arg(context_.CurrentProgram).arg(context_.CurrentStep)
                : QStringLiteral("颜色：未打开程序"));
    // A warning marks the rows of its fixtures, so both are filled again when either changed.
    if (!filled_ || shownFixtures_ != overview_.map().fixtures() ||
        shownWarnings_ != overview_.map().warnings()) {
        fillFixtureList();
        fillWarnings();
    }
    filled_ = true;
}

void PatchOverviewWindow::fillFixtureList()
{
    // This copy is what later refreshes compare against, and what the click handler indexes.
    shownFixtures_ = overview_.map().fixtures();
    // warned is indexed by fixture number, not by row.
    const auto warned = overview_.warnedFixtures();
    list_->setRowCount(int(shownFixtures_.size()));
    for (std::size_t row = 0; row < shownFixtures_.size(); ++row) {
        const PatchedFixture &f = shownFixtures_[row];
        const int r = int(row);
        list_->setItem(r, 0, item(QString::number(f.fixture)));
        list_->setItem(r, 1, item(QStringLiteral("%1-%2").arg(f.first).arg(f.last)));
        list_->setItem(r, 2, item(QString::number(f.channelCount)));
        list_->setItem(r, 3, item(f.remark, Qt::AlignLeft));
        // The cells of all four columns were just set, so item() is never null here.
        if (warned.test(std::size_t(f.fixture)))
            for (int column = 0; column < list_->columnCount(); ++column)
                list_->item(r, column)->setBackground(WarnedRowColour);
    }
}

void PatchOverviewWindow::fillWarnings()
{
    shownWarnings_ = overview_.map().warnings();
    // Clearing drops the old items, including a previous "no problems" item.
    warnings_->clear();
    for (const PatchWarning &warning : shownWarnings_)
        warnings_->addItem(patchWarningText(warning));
    if (shownWarnings_.empty()) {
        auto *none = new QListWidgetItem(QStringLiteral("没有发现问题"), warnings_);
        none->setForeground(Qt::darkGreen);
        // With only ItemIsEnabled set, the placeholder cannot be selected.
        none->setFlags(Qt::ItemIsEnabled);
    }
}

} // namespace tz58
