// The help window.
#include "app/help_window.h"

#include "app/help_texts.h"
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
    registerHelpPictures();
    auto *layout = new QVBoxLayout(this);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("Text使用说明"));
    // The links between sections stay inside the guide.
    text_->setOpenLinks(true);
    text_->setOpenExternalLinks(false);
    text_->setHtml(html);
    layout->addWidget(text_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    // Wide enough for the pictures, low enough for a 1024 × 600 screen.
    resize(700, 540);
}

void HelpWindow::showSection(const QString &anchor)
{
    text_->scrollToAnchor(anchor);
}

} // namespace tz58
