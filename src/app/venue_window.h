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
    void onAddClicked();
    void onChangeClicked();
    void onDeleteClicked();
    void onImportClicked();
    void onDownloadClicked();
    void onRetryClicked();
    void onCancelClicked();
    void onSaveReportClicked();

private:
    void showRooms();
    void showRoom(int room);
    // Fills the fields with the room being edited, or empties them.
    void showCurrentRoom();
    void showRunning(bool running);
    void tell(const QString &problem);
    int currentRoom() const;

    VenueModel &model_;
    MessageService &messages_;
    FileDialogs &dialogs_;
    ImageSource image_;
    QTableWidget *roomTable_ = nullptr;
    QLineEdit *nameEdit_ = nullptr;
    QLineEdit *linkEdit_ = nullptr;
    QPushButton *addButton_ = nullptr;
    QPushButton *changeButton_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QPushButton *importButton_ = nullptr;
    QPushButton *downloadButton_ = nullptr;
    QPushButton *retryButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QPushButton *saveReportButton_ = nullptr;
    QLabel *statusLabel_ = nullptr;
};

} // namespace tz58
