// FormSocket, the Wi-Fi connect dialog: the "Wifi连接" button, the connect log and the address
// and port it connects to, in two fields filled from set.ini when the dialog loads. A connect
// checks the fields and stores them in set.ini before it starts.
#pragma once

#include "app/wifi_endpoint.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tz58
{

class Link;

class WifiConnectDialog : public QWidget
{
    Q_OBJECT
public:
    // The link must outlive the dialog. Its load runs here: the address and port are read and
    // handed to the link.
    WifiConnectDialog(const QString &settingsPath, Link &link, QWidget *parent = nullptr);

    // The button's action: the Wi-Fi connect to the fields' address and port, which are stored
    // first. Fields that are not an address and a port start nothing: the log box says which.
    void Commandtcp连接_Click();
    // The connect button is held off while a download runs.
    void setConnectEnabled(bool enabled);

    const WifiEndpoint &endpoint() const { return endpoint_; }

private:
    QString settingsPath_;
    Link &link_;
    WifiEndpoint endpoint_;
    QPlainTextEdit *Text串口显示 = nullptr;
    QPushButton *Commandtcp连接 = nullptr;
    QLabel *addressLabel_ = nullptr;
    QLineEdit *addressEdit_ = nullptr;
    QLabel *portLabel_ = nullptr;
    QLineEdit *portEdit_ = nullptr;
};

} // namespace tz58
