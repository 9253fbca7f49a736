// The guide that F1 and 帮助 → 使用说明 open: a window of its own beside the main window, so the
// user can read it while working.
#pragma once

#include <QDialog>

namespace tz58
{

class HelpWindow final : public QDialog
{
    Q_OBJECT
public:
    HelpWindow(const QString &html, QWidget *parent = nullptr);
};

} // namespace tz58
