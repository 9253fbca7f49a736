// The help window.
#include "app/help_window.h"

#include "common/product.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tz58
{

HelpWindow::HelpWindow(const QString &html, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form使用说明"));
    setWindowTitle(ApplicationTitle() + QStringLiteral(" — 使用说明"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("Text使用说明"));
    text->setHtml(html);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(560, 520);
}

} // namespace tz58
