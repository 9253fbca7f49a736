// The venue window.
#include "app/venue_window.h"

#include "app/venue_model.h"
#include "ui/file_dialogs.h"
#include "ui/message_service.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tz58
{

namespace
{
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

VenueWindow::VenueWindow(VenueModel &model, MessageService &messages, FileDialogs &dialogs, ImageSource image,
                         QWidget *parent)
    : QWidget(parent), model_(model), messages_(messages), dialogs_(dialogs), image_(std::move(image))
{
    setObjectName(QStringLiteral("Form场馆"));
    setWindowTitle(QStringLiteral("场馆"));
    setAutoFillBackground(true);

    Grid房间 = new QTableWidget(0, ColumnCount, this);
    Grid房间->setObjectName(QStringLiteral("Grid房间"));
    Grid房间->setHorizontalHeaderLabels({QStringLiteral("房间"), QStringLiteral("连接"),
                                         QStringLiteral("步骤"), QStringLiteral("进度"),
                                         QStringLiteral("结果")});
    Grid房间->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid房间->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid房间->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid房间->verticalHeader()->hide();
    Grid房间->horizontalHeader()->setStretchLastSection(true);
    Grid房间->setColumnWidth(ColumnName, 140);
    Grid房间->setColumnWidth(ColumnLink, 150);
    Grid房间->setColumnWidth(ColumnStep, 90);
    Grid房间->setColumnWidth(ColumnProgress, 110);

    Text名称 = new QLineEdit(this);
    Text名称->setObjectName(QStringLiteral("Text名称"));
    Text名称->setPlaceholderText(QStringLiteral("房间名称"));
    Text名称->setMaxLength(RoomList::MaxNameLength);
    Text连接 = new QLineEdit(this);
    Text连接->setObjectName(QStringLiteral("Text连接"));
    Text连接->setPlaceholderText(QStringLiteral("地址:端口 或 串口号"));
    Text连接->setMaxLength(300);
    Command添加 = button(this, QStringLiteral("Command添加"), QStringLiteral("添加"));
    Command修改 = button(this, QStringLiteral("Command修改"), QStringLiteral("修改"));
    Command删除 = button(this, QStringLiteral("Command删除"), QStringLiteral("删除"));
    Command导入 = button(this, QStringLiteral("Command导入"), QStringLiteral("导入CSV"));
    Command下载 = button(this, QStringLiteral("Command下载"), QStringLiteral("下载到所选房间"));
    Command重试失败 = button(this, QStringLiteral("Command重试失败"), QStringLiteral("重试失败"));
    Command取消 = button(this, QStringLiteral("Command取消"), QStringLiteral("取消"));
    Command保存报告 = button(this, QStringLiteral("Command保存报告"), QStringLiteral("保存报告"));
    Label状态 = new QLabel(this);
    Label状态->setObjectName(QStringLiteral("Label状态"));

    auto *edit = new QHBoxLayout;
    edit->addWidget(new QLabel(QStringLiteral("名称"), this));
    edit->addWidget(Text名称, 2);
    edit->addWidget(new QLabel(QStringLiteral("连接"), this));
    edit->addWidget(Text连接, 2);
    for (QPushButton *b : {Command添加, Command修改, Command删除, Command导入})
        edit->addWidget(b);
    auto *run = new QHBoxLayout;
    for (QPushButton *b : {Command下载, Command重试失败, Command取消, Command保存报告})
        run->addWidget(b);
    run->addWidget(Label状态, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid房间, 1);
    layout->addLayout(edit);
    layout->addLayout(run);
    // Small enough for the main window on an 800-pixel screen.
    resize(760, 520);

    connect(Command添加, &QPushButton::clicked, this, [this] { Command添加_Click(); });
    connect(Command修改, &QPushButton::clicked, this, [this] { Command修改_Click(); });
    connect(Command删除, &QPushButton::clicked, this, [this] { Command删除_Click(); });
    connect(Command导入, &QPushButton::clicked, this, [this] { Command导入_Click(); });
    connect(Command下载, &QPushButton::clicked, this, [this] { Command下载_Click(); });
    connect(Command重试失败, &QPushButton::clicked, this, [this] { Command重试失败_Click(); });
    connect(Command取消, &QPushButton::clicked, this, [this] { Command取消_Click(); });
    connect(Command保存报告, &QPushButton::clicked, this, [this] { Command保存报告_Click(); });
    // The selected room fills the fields, ready to be edited.
    connect(Grid房间, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= model_.rooms().size())
            return;
        Text名称->setText(model_.rooms().at(row).name);
        Text连接->setText(model_.rooms().at(row).endpoint.text());
    });
    connect(&model_, &VenueModel::roomsChanged, this, &VenueWindow::showRooms);
    connect(&model_, &VenueModel::roomChanged, this, &VenueWindow::showRoom);
    connect(&model_, &VenueModel::runningChanged, this, &VenueWindow::showRunning);
    showRooms();
    showRunning(model_.isRunning());
}

void VenueWindow::showRooms()
{
    const QSignalBlocker block(Grid房间);
    Grid房间->setRowCount(int(model_.rooms().size()));
    for (int row = 0; row < model_.rooms().size(); ++row) {
        const Room &room = model_.rooms().at(row);
        auto *name = Grid房间->item(row, ColumnName);
        if (!name) {
            name = new QTableWidgetItem;
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            name->setCheckState(Qt::Checked);
            Grid房间->setItem(row, ColumnName, name);
        }
        name->setText(room.name);
        for (int column = ColumnLink; column < ColumnCount; ++column)
            if (!Grid房间->item(row, column))
                Grid房间->setItem(row, column, new QTableWidgetItem);
        Grid房间->item(row, ColumnLink)->setText(room.endpoint.text());
        if (!Grid房间->cellWidget(row, ColumnProgress)) {
            auto *bar = new QProgressBar(Grid房间);
            bar->setRange(0, 100);
            Grid房间->setCellWidget(row, ColumnProgress, bar);
        }
        showRoom(row);
    }
}

void VenueWindow::showRoom(int room)
{
    if (room < 0 || room >= Grid房间->rowCount())
        return;
    const VenueModel::RoomState &s = model_.state(room);
    using R = VenueModel::RoomState::Result;
    Grid房间->item(room, ColumnStep)->setText(s.result == R::None ? QString() : s.step);
    if (auto *bar = qobject_cast<QProgressBar *>(Grid房间->cellWidget(room, ColumnProgress)))
        bar->setValue(s.percent);
    QTableWidgetItem *result = Grid房间->item(room, ColumnResult);
    result->setText(s.text);
    // A long cause is cut off in the column; the tooltip keeps it whole.
    result->setToolTip(s.text);
    result->setForeground(s.result == R::Failed ? QColor(200, 0, 0) : QColor(0, 120, 0));
}

void VenueWindow::showRunning(bool running)
{
    for (QPushButton *b : {Command添加, Command修改, Command删除, Command导入, Command下载, Command重试失败})
        b->setEnabled(!running);
    Command重试失败->setEnabled(!running && model_.hasFailed());
    Command保存报告->setEnabled(!running && !model_.reportRows().isEmpty());
    Command取消->setEnabled(running);
    Label状态->setText(running ? QStringLiteral("正在下载...") : model_.summary());
}

void VenueWindow::tell(const QString &problem)
{
    if (!problem.isEmpty())
        messages_.information(problem);
}

int VenueWindow::currentRoom() const
{
    return Grid房间->currentRow();
}

void VenueWindow::Command添加_Click()
{
    const QString problem = model_.addRoom(Text名称->text(), Text连接->text());
    tell(problem);
    if (problem.isEmpty())
        Grid房间->setCurrentCell(int(model_.rooms().size()) - 1, ColumnName);
}

void VenueWindow::Command修改_Click()
{
    tell(model_.editRoom(currentRoom(), Text名称->text(), Text连接->text()));
}

void VenueWindow::Command删除_Click()
{
    tell(model_.removeRoom(currentRoom()));
}

void VenueWindow::Command导入_Click()
{
    const QString path = dialogs_.Fun_OpenFileDialog(QStringLiteral("csv"));
    if (!path.isEmpty())
        tell(model_.importFile(path));
}

void VenueWindow::Command下载_Click()
{
    QList<int> rooms;
    for (int row = 0; row < Grid房间->rowCount(); ++row)
        if (Grid房间->item(row, ColumnName)->checkState() == Qt::Checked)
            rooms << row;
    if (rooms.isEmpty()) {
        tell(QStringLiteral("请先勾选要下载的房间！"));
        return;
    }
    const ShowImage show = image_();
    if (!show.problem.isEmpty()) {
        tell(show.problem);
        return;
    }
    tell(model_.startDownload(rooms, show.image, show.showFile));
}

void VenueWindow::Command重试失败_Click()
{
    tell(model_.retryFailed());
}

void VenueWindow::Command取消_Click()
{
    model_.cancel();
}

void VenueWindow::Command保存报告_Click()
{
    const QString path = dialogs_.Fun_SaveFileDialog(QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    if (!model_.saveReport(path))
        tell(QStringLiteral("写入文件 %1 失败！").arg(path));
}

} // namespace tz58
