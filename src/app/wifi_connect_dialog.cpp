// The Wi-Fi connect dialog.
#include "app/wifi_connect_dialog.h"

#include "app/tool_texts.h"
#include "link/link.h"
#include "ui/log_text.h"
#include "ui/widget_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tz58
{

WifiConnectDialog::WifiConnectDialog(const QString &settingsPath, Link &link, QWidget *parent)
    : QWidget(parent), settingsPath_(settingsPath), link_(link),
      endpoint_(WifiEndpoint::fromSettings(settingsPath))
{
    setObjectName(QStringLiteral("FormSocket"));
    // The fixed size is given in twips and converted to pixels.
    setFixedSize(twipsToPixels(10500), twipsToPixels(5640));

    addressLabel_ = label(this, QStringLiteral("Label地址"), QStringLiteral("设备地址"));
    place(addressLabel_, 600, 2220, 1080, 300);
    addressEdit_ = new QLineEdit(endpoint_.host, this);
    addressEdit_->setObjectName(QStringLiteral("Text地址"));
    place(addressEdit_, 1680, 2160, 3000, 360);
    // The 253-character limit matches the longest address that isHostText accepts, so this limit
    // never cuts an address the check would allow.
    addressEdit_->setMaxLength(253);

    portLabel_ = label(this, QStringLiteral("Label端口"), QStringLiteral("端口"));
    place(portLabel_, 600, 2820, 1080, 300);
    portEdit_ = new QLineEdit(endpoint_.port, this);
    portEdit_->setObjectName(QStringLiteral("Text端口"));
    place(portEdit_, 1680, 2760, 1200, 360);
    // No length limit: spaces around the number count against one, so a limit would cut the
    // number itself. The connect checks the trimmed text and refuses anything but 1..65535.

    Commandtcp连接 = new QPushButton(QStringLiteral("Wifi连接"), this);
    Commandtcp连接->setObjectName(QStringLiteral("Commandtcp连接"));
    place(Commandtcp连接, 3840, 3480, 1695, 615);

    Text串口显示 = new QPlainTextEdit(this);
    Text串口显示->setObjectName(QStringLiteral("Text串口显示"));
    place(Text串口显示, 6000, 2160, 4095, 3015);
    Text串口显示->setReadOnly(true);
    Text串口显示->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The link's manager gets the address and port from set.ini as soon as the dialog is built,
    // before any click.
    LinkManager &manager = link_.manager();
    manager.setWifiEndpoint(endpoint_.host, endpoint_.port);
    connect(Commandtcp连接, &QPushButton::clicked, this, [this] { Commandtcp连接_Click(); });
    // Rewrites the whole log box from the manager's Wi-Fi log each time, so the box mirrors that
    // log instead of growing.
    const auto showLog = [this, &manager] {
        Text串口显示->setPlainText(logBoxText(connectLogText(manager.wifiLog())));
    };
    // The log box is the connection's context object, so the updates stop once the box is
    // destroyed. The call after it shows the log that is already there.
    connect(&manager, &LinkManager::wifiLogChanged, Text串口显示, showLog);
    showLog();
}

void WifiConnectDialog::setConnectEnabled(bool enabled)
{
    Commandtcp连接->setEnabled(enabled);
}

void WifiConnectDialog::Commandtcp连接_Click()
{
    QString error;
    const auto typed = WifiEndpoint::fromFields(addressEdit_->text(), portEdit_->text(), &error);
    // Fields that fail the check leave endpoint_, set.ini and the manager unchanged. The box shows
    // only the error, until the next change to the log rewrites it.
    if (!typed) {
        Text串口显示->setPlainText(error);
        return;
    }
    endpoint_ = *typed;
    // The fields are rewritten with the trimmed values that were checked and stored.
    addressEdit_->setText(endpoint_.host);
    portEdit_->setText(endpoint_.port);
    // The fields are stored before the connect, but a failed write does not stop the connect; a
    // note is only added to the log box.
    const bool stored = endpoint_.store(settingsPath_);
    link_.manager().setWifiEndpoint(endpoint_.host, endpoint_.port);
    link_.manager().startWifiConnect();
    if (!stored)
        Text串口显示->appendPlainText(QStringLiteral("地址和端口没有保存：set.ini 无法写入。"));
}

} // namespace tz58
