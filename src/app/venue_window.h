// Form场馆, the venue window: the list of rooms with their links and, per room, the step,
// progress and result of its last download; fields and buttons to add, edit, remove and import
// rooms; a download of the current show to the ticked rooms, 重试失败 for the rooms that failed,
// 取消, and the report saved as CSV. The window only wires its controls to a VenueModel.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tz58
{

class FileDialogs;
class MessageService;
class VenueModel;

class VenueWindow : public QWidget
{
    Q_OBJECT
public:
    // What a download sends: the image of the current show and the show file's name; an empty
    // image with a text in `problem` when the show does not fit.
    struct ShowImage {
        QByteArray image;
        QString showFile;
        QString problem;
    };
    using ImageSource = std::function<ShowImage()>;

    enum Column { ColumnName, ColumnLink, ColumnStep, ColumnProgress, ColumnResult, ColumnCount };

    // The model, the services and the image source must outlive the window.
    VenueWindow(VenueModel &model, MessageService &messages, FileDialogs &dialogs, ImageSource image,
                QWidget *parent = nullptr);

    // The button actions.
    void Command添加_Click();
    void Command修改_Click();
    void Command删除_Click();
    void Command导入_Click();
    void Command下载_Click();
    void Command重试失败_Click();
    void Command取消_Click();
    void Command保存报告_Click();

private:
    void showRooms();
    void showRoom(int room);
    void showRunning(bool running);
    void tell(const QString &problem);
    int currentRoom() const;

    VenueModel &model_;
    MessageService &messages_;
    FileDialogs &dialogs_;
    ImageSource image_;
    QTableWidget *Grid房间 = nullptr;
    QLineEdit *Text名称 = nullptr;
    QLineEdit *Text连接 = nullptr;
    QPushButton *Command添加 = nullptr;
    QPushButton *Command修改 = nullptr;
    QPushButton *Command删除 = nullptr;
    QPushButton *Command导入 = nullptr;
    QPushButton *Command下载 = nullptr;
    QPushButton *Command重试失败 = nullptr;
    QPushButton *Command取消 = nullptr;
    QPushButton *Command保存报告 = nullptr;
    QLabel *Label状态 = nullptr;
};

} // namespace tz58
