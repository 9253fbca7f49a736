// Form串口, the serial connect dialog: the port and baud lists, the "连接" button and the connect
// log, all inside the frame Frame串口, which stays hidden until the menu entry shows it.
#pragma once

#include "app/serial_connect_model.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tz58
{

class ChoiceBoxWidget;
class Link;

class SerialConnectDialog : public QWidget
{
    Q_OBJECT
public:
    // The link must outlive the dialog. Its load runs here: the lists are filled.
    SerialConnectDialog(const QString &settingsPath, Link &link, QWidget *parent = nullptr);

    // The button's action: the serial connect with the fields' texts.
    void Command串口连接_Click();
    // The connect button is held off while a download runs.
    void setConnectEnabled(bool enabled);
    // Shows the frame with the fields, which stays hidden until the menu entry shows it.
    void showFrame();

private:
    void Form_Load();
    void Combo串口_Click();
    void showDevice();

    SerialConnectModel model_;
    QGroupBox *Frame串口 = nullptr;
    ChoiceBoxWidget *Combo串口 = nullptr;
    ChoiceBoxWidget *Combo波特率 = nullptr;
    QPushButton *Command串口连接 = nullptr;
    QPlainTextEdit *Text串口显示 = nullptr;
    QLabel *deviceLabel_ = nullptr;
};

} // namespace tz58
