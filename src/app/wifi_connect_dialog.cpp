// The Wi-Fi connect dialog.
#include "app/wifi_connect_dialog.h"

#include "link/link.h"
#include "ui/log_text.h"
#include "ui/widget_kit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tz58
{

WifiConnectDialog::WifiConnectDialog(const QString &settingsPath, Link &link, QWidget *parent)
    : QWidget(parent), link_(link), endpoint_(WifiEndpoint::fromSettings(settingsPath))
{
    setObjectName(QStringLiteral("FormSocket"));
    setFixedSize(twipsToPixels(10500), twipsToPixels(5640));

    Label地址 = new QLabel(this);
    Label地址->setObjectName(QStringLiteral("Label地址"));
    place(Label地址, 600, 2160, 5160, 300);
    Label地址->setText(QStringLiteral("设备地址：%1  端口：%2").arg(endpoint_.host, endpoint_.port));

    Commandtcp连接 = new QPushButton(QStringLiteral("Wifi连接"), this);
    Commandtcp连接->setObjectName(QStringLiteral("Commandtcp连接"));
    place(Commandtcp连接, 3840, 3480, 1695, 615);

    Text串口显示 = new QPlainTextEdit(this);
    Text串口显示->setObjectName(QStringLiteral("Text串口显示"));
    place(Text串口显示, 6000, 2160, 4095, 3015);
    Text串口显示->setReadOnly(true);
    Text串口显示->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    LinkManager &manager = link_.manager();
    manager.setWifiEndpoint(endpoint_.host, endpoint_.port);
    connect(Commandtcp连接, &QPushButton::clicked, this, [this] { Commandtcp连接_Click(); });
    connect(&manager, &LinkManager::wifiLogChanged, Text串口显示,
            [this](const QString &text) { Text串口显示->setPlainText(logBoxText(text)); });
    Text串口显示->setPlainText(logBoxText(manager.wifiLog()));
}

void WifiConnectDialog::setConnectEnabled(bool enabled)
{
    Commandtcp连接->setEnabled(enabled);
}

void WifiConnectDialog::Commandtcp连接_Click()
{
    link_.manager().startWifiConnect();
}

} // namespace tz58
