// DmxMonitorWidget: the 512 channels of the DMX monitor. Each cell shows the level sent as a
// number (none for 0) and as a bar in the colour of its fixture, with the fixture number below; the
// channels of the fans and of the air conditioner are hatched blue and named, and channels
// shared by fixtures have a red corner. Only the cells that changed are repainted.
#pragma once

#include "pictures/dmx_monitor.h"
#include "pictures/widgets/address_grid_widget.h"

namespace tz58
{

class DmxMonitorWidget : public AddressGridWidget
{
    Q_OBJECT
public:
    static constexpr QSize CellSize{25, 40};

    // The monitor must outlive the widget.
    explicit DmxMonitorWidget(const DmxMonitor &monitor, QWidget *parent = nullptr);

protected:
    void paintCell(QPainter &painter, const QRect &cell, int channel) override;
    QString cellTip(int channel) const override;

private:
    const DmxMonitor &monitor_;
    QFont levelFont_;
    QFont fixtureFont_;
};

} // namespace tz58
