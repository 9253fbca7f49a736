// PatchOverviewWindow: 配接总览, the overview of the fixture patch docked in the main window.
// It shows the address map of the 512 addresses, the list of patched fixtures with their
// address range, channel count and remark, and the warnings of the patch (overlaps, fixtures
// past 512, channels shared with the fans or the air conditioner). Overlaps are allowed: the
// window only shows them. Choosing a fixture in the map, the list or a warning reports it, and
// the composition root opens it in the editor's patch panel.
#pragma once

#include "pictures/patch_overview.h"
#include "show/editing_context.h"

#include <QWidget>
#include <vector>

class QLabel;
class QListWidget;
class QTableWidget;

namespace tz58
{

class AddressMapWidget;

class PatchOverviewWindow : public QWidget
{
    Q_OBJECT
public:
    // The show and the context must outlive the window.
    PatchOverviewWindow(const ShowData &show, const EditingContext &context, QWidget *parent = nullptr);

    // Reads the show again: repaints the map cells that changed, and rebuilds the list and the
    // warnings when they changed. Showing the window runs it.
    void refresh();

    const PatchOverview &overview() const { return overview_; }
    AddressMapWidget &addressMap() { return *map_; }
    QTableWidget &fixtureList() { return *list_; }
    QListWidget &warningList() { return *warnings_; }

signals:
    void fixtureChosen(int fixture);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillFixtureList();
    void fillWarnings();

    const ShowData &show_;
    const EditingContext &context_;
    PatchOverview overview_;
    AddressMapWidget *map_ = nullptr;
    QTableWidget *list_ = nullptr;
    QListWidget *warnings_ = nullptr;
    QLabel *stepLabel_ = nullptr;
    std::vector<PatchedFixture> shownFixtures_;
    std::vector<PatchWarning> shownWarnings_;
    bool filled_ = false;
};

} // namespace tz58
