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
// Creates a push button owned by `parent`, with the object name and caption given; the layouts
// built later in the constructor place it.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

// Builds the table, the edit fields and the two button rows, then wires each button to its action
// and the model's three signals to the show methods. It fills the table once and sets the buttons
// for whether a download already runs, so a window opened during a download starts with only 取消
// enabled.
VenueWindow::VenueWindow(VenueModel &model, MessageService &messages, FileDialogs &dialogs, ImageSource image,
                         QWidget *parent)
    : QWidget(parent), model_(model), messages_(messages), dialogs_(dialogs), image_(std::move(image))
{
    setObjectName(QStringLiteral("Form场馆"));
    setWindowTitle(QStringLiteral("场馆"));
    setAutoFillBackground(true);

    // Rows are added later by showRooms. The order of the Column enum fixes which column each
    // header text below names.
    roomTable_ = new QTableWidget(0, ColumnCount, this);
    roomTable_->setObjectName(QStringLiteral("Grid房间"));
    roomTable_->setHorizontalHeaderLabels({QStringLiteral("房间"), QStringLiteral("连接"),
                                           QStringLiteral("步骤"), QStringLiteral("进度"),
                                           QStringLiteral("结果")});
    roomTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    roomTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place. Names and links change only through the fields and the
    // model, and a tick changes only through the check box on the name cell.
    roomTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roomTable_->verticalHeader()->hide();
    roomTable_->horizontalHeader()->setStretchLastSection(true);
    roomTable_->setColumnWidth(ColumnName, 140);
    roomTable_->setColumnWidth(ColumnLink, 150);
    roomTable_->setColumnWidth(ColumnStep, 90);
    roomTable_->setColumnWidth(ColumnProgress, 110);

    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("Text名称"));
    nameEdit_->setPlaceholderText(QStringLiteral("房间名称"));
    // A name is cut at the room list's own limit while it is typed, so this field never hands the
    // model a longer name.
    nameEdit_->setMaxLength(RoomList::MaxNameLength);
    linkEdit_ = new QLineEdit(this);
    linkEdit_->setObjectName(QStringLiteral("Text连接"));
    linkEdit_->setPlaceholderText(QStringLiteral("地址:端口 或 串口号"));
    linkEdit_->setMaxLength(300);
    addButton_ = button(this, QStringLiteral("Command添加"), QStringLiteral("添加"));
    changeButton_ = button(this, QStringLiteral("Command修改"), QStringLiteral("修改"));
    deleteButton_ = button(this, QStringLiteral("Command删除"), QStringLiteral("删除"));
    importButton_ = button(this, QStringLiteral("Command导入"), QStringLiteral("导入CSV"));
    downloadButton_ = button(this, QStringLiteral("Command下载"), QStringLiteral("下载到所选房间"));
    retryButton_ = button(this, QStringLiteral("Command重试失败"), QStringLiteral("重试失败"));
    cancelButton_ = button(this, QStringLiteral("Command取消"), QStringLiteral("取消"));
    saveReportButton_ = button(this, QStringLiteral("Command保存报告"), QStringLiteral("保存报告"));
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("Label状态"));

    auto *edit = new QHBoxLayout;
    edit->addWidget(new QLabel(QStringLiteral("名称"), this));
    edit->addWidget(nameEdit_, 2);
    edit->addWidget(new QLabel(QStringLiteral("连接"), this));
    edit->addWidget(linkEdit_, 2);
    for (QPushButton *b : {addButton_, changeButton_, deleteButton_, importButton_})
        edit->addWidget(b);
    auto *run = new QHBoxLayout;
    for (QPushButton *b : {downloadButton_, retryButton_, cancelButton_, saveReportButton_})
        run->addWidget(b);
    run->addWidget(statusLabel_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(roomTable_, 1);
    layout->addLayout(edit);
    layout->addLayout(run);
    // Small enough for the main window on an 800-pixel screen.
    resize(760, 520);

    connect(addButton_, &QPushButton::clicked, this, [this] { onAddClicked(); });
    connect(changeButton_, &QPushButton::clicked, this, [this] { onChangeClicked(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { onDeleteClicked(); });
    connect(importButton_, &QPushButton::clicked, this, [this] { onImportClicked(); });
    connect(downloadButton_, &QPushButton::clicked, this, [this] { onDownloadClicked(); });
    connect(retryButton_, &QPushButton::clicked, this, [this] { onRetryClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { onCancelClicked(); });
    connect(saveReportButton_, &QPushButton::clicked, this, [this] { onSaveReportClicked(); });
    // The selected room fills the fields, ready to be edited.
    connect(roomTable_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is -1 when the table loses its current cell, and that row is ignored, as is a
        // row past the model's rooms. The model learns the room first, so that showCurrentRoom
        // fills the fields from it.
        if (row < 0 || row >= model_.rooms().size())
            return;
        model_.setCurrentRoom(row);
        showCurrentRoom();
    });
    connect(roomTable_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Only the name cell carries a check box, so changes in other columns are ignored. Changes
        // made by showRooms are blocked, so this sees only the user's clicks.
        if (item->column() == ColumnName)
            model_.setTicked(item->row(), item->checkState() == Qt::Checked);
    });
    // A change to the room list rebuilds every row, while a change to one room's download state
    // refreshes only that row.
    connect(&model_, &VenueModel::roomsChanged, this, &VenueWindow::showRooms);
    connect(&model_, &VenueModel::roomChanged, this, &VenueWindow::showRoom);
    connect(&model_, &VenueModel::runningChanged, this, &VenueWindow::showRunning);
    showRooms();
    showRunning(model_.isRunning());
}

void VenueWindow::showRooms()
{
    // The table's signals are blocked while the rows are rebuilt. Without this, setCheckState
    // would write each tick back to the model, and setCurrentCell would call setCurrentRoom
    // partway through the loop.
    const QSignalBlocker block(roomTable_);
    // Shrinking drops the rows past the end. Rows that remain keep their items and progress bars;
    // these are created only for rows that lack them.
    roomTable_->setRowCount(int(model_.rooms().size()));
    for (int row = 0; row < model_.rooms().size(); ++row) {
        const Room &room = model_.rooms().at(row);
        auto *name = roomTable_->item(row, ColumnName);
        if (!name) {
            name = new QTableWidgetItem;
            // The name cell is selectable and checkable but not editable; its check state is set
            // again on every pass below.
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            roomTable_->setItem(row, ColumnName, name);
        }
        name->setText(room.name);
        // The rows are reused for whatever room is now at their place; the tick is the room's.
        name->setCheckState(model_.isTicked(row) ? Qt::Checked : Qt::Unchecked);
        for (int column = ColumnLink; column < ColumnCount; ++column)
            if (!roomTable_->item(row, column))
                roomTable_->setItem(row, column, new QTableWidgetItem);
        roomTable_->item(row, ColumnLink)->setText(room.endpoint.text());
        if (!roomTable_->cellWidget(row, ColumnProgress)) {
            auto *bar = new QProgressBar(roomTable_);
            bar->setRange(0, 100);
            roomTable_->setCellWidget(row, ColumnProgress, bar);
        }
        // Fills the step, progress and result from the room's state, so a reused row shows the
        // download state of the room now at that index.
        showRoom(row);
    }
    // With signals blocked, the change of current cell never reaches the lambda above, so the
    // fields are filled explicitly afterwards. A current room of -1 clears the current cell and
    // empties the fields.
    const int current = model_.currentRoom();
    if (current >= 0)
        roomTable_->setCurrentCell(current, ColumnName);
    else
        roomTable_->setCurrentCell(-1, -1);
    showCurrentRoom();
}

void VenueWindow::showCurrentRoom()
{
    const int room = model_.currentRoom();
    nameEdit_->setText(room >= 0 ? model_.rooms().at(room).name : QString());
    linkEdit_->setText(room >= 0 ? model_.rooms().at(room).endpoint.text() : QString());
}

void VenueWindow::showRoom(int room)
{
    // An index with no row in the table is ignored.
    if (room < 0 || room >= roomTable_->rowCount())
        return;
    const VenueModel::RoomState &s = model_.state(room);
    using R = VenueModel::RoomState::Result;
    // A room with no download in this session shows an empty step, whatever its state holds.
    roomTable_->item(room, ColumnStep)->setText(s.result == R::None ? QString() : s.step);
    if (auto *bar = qobject_cast<QProgressBar *>(roomTable_->cellWidget(room, ColumnProgress)))
        bar->setValue(s.percent);
    QTableWidgetItem *result = roomTable_->item(room, ColumnResult);
    result->setText(s.text);
    // A long cause is cut off in the column; the tooltip keeps it whole.
    result->setToolTip(s.text);
    // Red is used only for a failed download; a success, a running download and no download at all
    // are shown in green.
    result->setForeground(s.result == R::Failed ? QColor(200, 0, 0) : QColor(0, 120, 0));
}

void VenueWindow::showRunning(bool running)
{
    // All edit and start buttons are turned off while a download runs. When idle, retry comes back
    // only if some room's last download failed, and the report button only once the report has a
    // row.
    for (QPushButton *b :
         {addButton_, changeButton_, deleteButton_, importButton_, downloadButton_, retryButton_})
        b->setEnabled(!running);
    retryButton_->setEnabled(!running && model_.hasFailed());
    saveReportButton_->setEnabled(!running && !model_.reportRows().isEmpty());
    cancelButton_->setEnabled(running);
    // When idle, the label shows the model's summary, which is empty before the first run.
    statusLabel_->setText(running ? QStringLiteral("正在下载...") : model_.summary());
}

void VenueWindow::tell(const QString &problem)
{
    // Each model call returns an empty text when it succeeds, so only a refusal or a problem is
    // shown to the user.
    if (!problem.isEmpty())
        messages_.information(problem);
}

int VenueWindow::currentRoom() const
{
    return model_.currentRoom();
}

void VenueWindow::onAddClicked()
{
    tell(model_.addRoom(nameEdit_->text(), linkEdit_->text()));
}

void VenueWindow::onChangeClicked()
{
    // Passes the model's current room, which is -1 when none is selected; the model's answer is
    // shown as it is.
    tell(model_.editRoom(currentRoom(), nameEdit_->text(), linkEdit_->text()));
}

void VenueWindow::onDeleteClicked()
{
    tell(model_.removeRoom(currentRoom()));
}

void VenueWindow::onImportClicked()
{
    // An empty path starts no import.
    const QString path = dialogs_.Fun_OpenFileDialog(QStringLiteral("csv"));
    if (!path.isEmpty())
        tell(model_.importFile(path));
}

void VenueWindow::onDownloadClicked()
{
    const QList<int> rooms = model_.tickedRooms();
    // This is checked before the image is asked for, so nothing is built when no room is ticked.
    if (rooms.isEmpty()) {
        tell(QStringLiteral("请先勾选要下载的房间！"));
        return;
    }
    // The image source runs on every click and builds the current show's image. A show that does
    // not fit stops here, with its problem shown.
    const ShowImage show = image_();
    if (!show.problem.isEmpty()) {
        tell(show.problem);
        return;
    }
    // The model can still refuse, for example a room that the main link's download is using; its
    // text is shown.
    tell(model_.startDownload(rooms, show.image, show.showFile));
}

void VenueWindow::onRetryClicked()
{
    tell(model_.retryFailed());
}

void VenueWindow::onCancelClicked()
{
    model_.cancel();
}

void VenueWindow::onSaveReportClicked()
{
    const QString path = dialogs_.Fun_SaveFileDialog(QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // A failed write is reported with its path; a successful write shows nothing.
    if (!model_.saveReport(path))
        tell(QStringLiteral("写入文件 %1 失败！").arg(path));
}

} // namespace tz58
