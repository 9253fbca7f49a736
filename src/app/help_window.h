// The guide that F1 and 帮助 → 使用说明 open: a window of its own beside the main window, so the
// user can read it while working. It is made when first opened; F1 then turns it to the section
// about the window in front.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace tz58
{

class HelpWindow final : public QDialog
{
    Q_OBJECT
public:
    HelpWindow(const QString &html, QWidget *parent = nullptr);

    // Shows the section that starts at `anchor` at the top of the text, now or, while the window
    // is hidden, as soon as it is shown.
    void showSection(const QString &anchor);

private:
    QTextBrowser *text_;
};

} // namespace tz58
