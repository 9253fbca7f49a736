// AddressMapWidget: the address map of the patch overview. Each address used by a fixture is
// filled with that fixture's colour (where fixtures overlap, the lower half in the colour of
// the fixture sent and the upper half in that of the fixture underneath), its start address carries the
// fixture number, addresses shared by fixtures are hatched red and the fans' and air conditioner's addresses
// are underlined in blue. A click on a fixture's address reports the fixture.
#pragma once

#include "pictures/patch_overview.h"
#include "pictures/widgets/address_grid_widget.h"

namespace tz58
{

class AddressMapWidget : public AddressGridWidget
{
    Q_OBJECT
public:
    static constexpr QSize CellSize{24, 20};

    // The overview must outlive the widget.
    explicit AddressMapWidget(const PatchOverview &overview, QWidget *parent = nullptr);

signals:
    void fixtureClicked(int fixture);

protected:
    void paintCell(QPainter &painter, const QRect &cell, int address) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QString cellTip(int address) const override;

private:
    const PatchOverview &overview_;
};

} // namespace tz58
