// The DMX monitor window.
#include "pictures/widgets/dmx_monitor_window.h"
#include "pictures/widgets/dmx_monitor_widget.h"
#include "ui/widget_kit.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace tz58
{

DmxMonitorWindow::DmxMonitorWindow(const ShowData &show, const PreviewFrame &frame, QWidget *parent)
    : QWidget(parent, Qt::Tool), show_(show), frame_(frame)
{
    setObjectName(QStringLiteral("FormDMX监视"));
    setWindowTitle(QStringLiteral("DMX监视"));
    content_ = new QWidget;
    auto *layout = new QVBoxLayout(content_);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(label(content_, QStringLiteral("Label监视说明"),
                            QStringLiteral("发送的512通道电平　条的颜色：灯具颜色　下方数字：灯具号"
                                           "　蓝色斜线：排风/空调通道（发送为0）　红角：地址重叠")));
    // The grid holds a reference to monitor_, which as a member is already constructed when the
    // body runs.
    grid_ = new DmxMonitorWidget(monitor_, content_);
    layout->addWidget(grid_);
    layout->addStretch(1);
    // The content never shrinks below what its layout needs, so a small window scrolls the grid
    // instead of squeezing it.
    content_->setMinimumSize(layout->sizeHint());

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Scroll监视"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content_);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    // Small enough for any screen; the owner sizes it to what the screen allows.
    setMinimumSize(200, 120);
    // The window starts at the size that shows every channel; the minimum set above still lets it
    // be made smaller.
    resize(naturalSize());
}

QSize DmxMonitorWindow::naturalSize() const
{
    return content_->minimumSize();
}

void DmxMonitorWindow::frameSent()
{
    // A hidden window skips the read; showEvent catches up when the window is shown again.
    if (isVisible())
        grid_->repaintCells(monitor_.update(show_, frame_));
}

void DmxMonitorWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The current frame is read on showing, since frames queued while hidden were not read.
    grid_->repaintCells(monitor_.update(show_, frame_));
}

} // namespace tz58
