// The serial connect dialog.
#include "app/serial_connect_dialog.h"

#include "app/tool_texts.h"
#include "link/link.h"
#include "ui/choice_box_widget.h"
#include "ui/log_text.h"
#include "ui/widget_kit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace tz58
{

namespace
{

// A data role one above Qt::UserRole. Each port item keeps its device path here, so the item's
// text stays the bare number: that is what currentText() returns and what the model stores.
constexpr int DeviceRole = Qt::UserRole + 1;

// The port list shows each number with the device it stands for; the field keeps the number.
class PortItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the drawn text changes: four spaces and the device are appended after the base class
    // fills the option. An item with no device under DeviceRole is drawn as its number alone.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString device = index.data(DeviceRole).toString();
        if (!device.isEmpty())
            option->text += QStringLiteral("    ") + device;
    }
};

} // namespace

SerialConnectDialog::SerialConnectDialog(const QString &settingsPath, Link &link, QWidget *parent)
    : QWidget(parent), model_(settingsPath, link.serialPort(), link.manager())
{
    setObjectName(QStringLiteral("Form串口"));
    setFixedSize(twipsToPixels(8535), twipsToPixels(4215));

    Frame串口 = new QGroupBox(this);
    Frame串口->setObjectName(QStringLiteral("Frame串口"));
    place(Frame串口, 240, 240, 8055, 3735);
    // The labels, lists, button and log are all children of Frame串口, so hiding it hides them all
    // until showFrame() makes it visible.
    Frame串口->hide();

    auto *portLabel = new QLabel(QStringLiteral("选择串口"), Frame串口);
    portLabel->setObjectName(QStringLiteral("Label1_0"));
    place(portLabel, 360, 520, 975, 255);
    Combo串口 = new ChoiceBoxWidget(Frame串口);
    Combo串口->setObjectName(QStringLiteral("Combo串口"));
    place(Combo串口, 1200, 480, 1455, 300);
    // The combo is the delegate's parent, so Qt deletes the delegate along with the combo.
    Combo串口->setItemDelegate(new PortItemDelegate(Combo串口));

    auto *baudLabel = new QLabel(QStringLiteral("选择波特率"), Frame串口);
    baudLabel->setObjectName(QStringLiteral("Label1_1"));
    place(baudLabel, 240, 1120, 975, 255);
    Combo波特率 = new ChoiceBoxWidget(Frame串口);
    Combo波特率->setObjectName(QStringLiteral("Combo波特率"));
    place(Combo波特率, 1200, 1080, 1455, 300);

    Command串口连接 = new QPushButton(QStringLiteral("连接"), Frame串口);
    Command串口连接->setObjectName(QStringLiteral("Command串口连接"));
    place(Command串口连接, 1200, 2040, 1455, 375);

    deviceLabel_ = new QLabel(Frame串口);
    deviceLabel_->setObjectName(QStringLiteral("Label设备"));
    place(deviceLabel_, 240, 2640, 2880, 600);
    deviceLabel_->setWordWrap(true);
    deviceLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Text串口显示 = new QPlainTextEdit(Frame串口);
    Text串口显示->setObjectName(QStringLiteral("Text串口显示"));
    place(Text串口显示, 3240, 360, 4095, 3015);
    Text串口显示->setReadOnly(true);
    Text串口显示->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // QComboBox::activated fires only when the user picks an entry. The clear(), addItem() and
    // showText() calls in Form_Load() therefore do not store a port.
    connect(Combo串口, &QComboBox::activated, this, [this] { Combo串口_Click(); });
    connect(Command串口连接, &QPushButton::clicked, this, [this] { Command串口连接_Click(); });
    LinkManager &manager = link.manager();
    // The manager is captured by reference. This holds only because the link, which owns it, must
    // outlive the dialog.
    const auto showLog = [this, &manager] {
        Text串口显示->setPlainText(logBoxText(connectLogText(manager.serialLog())));
    };
    // Text串口显示 is the connection's context object, so the connection ends when that edit is
    // destroyed.
    connect(&manager, &LinkManager::serialLogChanged, Text串口显示, showLog);
    // Run once now so that log lines written before the dialog existed are shown too.
    showLog();

    // This must come after the widgets are built, because Form_Load() fills Combo串口 and Combo波特率.
    Form_Load();
}

void SerialConnectDialog::Form_Load()
{
    const SerialConnectModel::Fields fields = model_.load();
    Combo串口->clear();
    for (const SerialConnectModel::PortChoice &port : fields.ports) {
        Combo串口->addItem(port.number);
        // The item just added sits at count() - 1. Its device goes under DeviceRole for
        // PortItemDelegate to draw.
        Combo串口->setItemData(Combo串口->count() - 1, port.device, DeviceRole);
    }
    // The saved port text is shown even when the port list did not find that port.
    Combo串口->showText(fields.portText);
    Combo波特率->clear();
    Combo波特率->addItems(SerialConnectModel::baudRates());
    Combo波特率->showText(fields.baudText);
    showDevice();
}

void SerialConnectDialog::Combo串口_Click()
{
    // After activation, currentText() is the picked number. It is stored and handed to the manager
    // before any connect.
    model_.portPicked(Combo串口->currentText());
    showDevice();
}

void SerialConnectDialog::showFrame()
{
    Frame串口->setVisible(true);
}

void SerialConnectDialog::setConnectEnabled(bool enabled)
{
    Command串口连接->setEnabled(enabled);
}

void SerialConnectDialog::Command串口连接_Click()
{
    model_.Command串口连接_Click(Combo串口->currentText(), Combo波特率->currentText());
}

void SerialConnectDialog::showDevice()
{
    // The text is rebuilt on each call from the port text as it stands, so both the device and its
    // access state are looked up again.
    deviceLabel_->setText(model_.deviceText(Combo串口->currentText()));
}

} // namespace tz58
