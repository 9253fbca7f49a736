// The run display window.
#include "preview/widgets/run_window.h"
#include "pictures/widgets/fixture_colour_row.h"
#include "ui/widget_kit.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace tz58
{

namespace
{
// Both number boxes get this fixed width, so the step box and the time box line up in columns 0
// and 1.
constexpr int SmallBoxWidthTwips = 1650;
constexpr int ButtonWidthTwips = 1440;
// Wide enough for the line of a fixture with 20 channels, high enough for a dozen fixtures.
constexpr QSize ListingSize = twipsSize(12300, 6450);
constexpr QMargins WindowMargins = twipsMargins(180, 150, 180, 180);
constexpr int ColumnGapTwips = 180;
constexpr int RowGapTwips = 60;

// Builds a read-only, centred box that shows `designText` until the first showRunDisplay writes
// the step or time text into it.
QLineEdit *numberBox(const QString &name, const QString &designText, QWidget *parent)
{
    auto *box = new QLineEdit(designText, parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    box->setReadOnly(true);
    box->setFixedWidth(twipsToPixels(SmallBoxWidthTwips));
    return box;
}
} // namespace

// The engine is held by reference and is never copied. The grid rows are: 0 the two labels, 1 the
// boxes and the two buttons, 2 the colour row and 3 the level listing. Rows 2 and 3 span all five
// columns.
RunWindow::RunWindow(RunEngine &run, QWidget *parent) : QWidget(parent), run_(run)
{
    setObjectName(QStringLiteral("Form演示DMX512"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(WindowMargins);
    grid->setHorizontalSpacing(twipsToPixels(ColumnGapTwips));
    grid->setVerticalSpacing(twipsToPixels(RowGapTwips));

    auto *stepLabel = new QLabel(QStringLiteral("步数"), this);
    stepLabel->setObjectName(QStringLiteral("Label1_0"));
    auto *timeLabel = new QLabel(QStringLiteral("时长"), this);
    timeLabel->setObjectName(QStringLiteral("Label1_1"));
    step_ = numberBox(QStringLiteral("Text第几步"), QStringLiteral("第3步"), this);
    time_ = numberBox(QStringLiteral("Text时间"), QStringLiteral("0.5/3.5秒"), this);

    auto *next = new QPushButton(QStringLiteral("跳下一步"), this);
    next->setObjectName(QStringLiteral("Command直接跳下一步"));
    next->setFixedWidth(twipsToPixels(ButtonWidthTwips));
    auto *stop = new QPushButton(QStringLiteral("停止"), this);
    stop->setObjectName(QStringLiteral("Command停止"));
    stop->setFixedWidth(twipsToPixels(ButtonWidthTwips));
    connect(next, &QPushButton::clicked, this, &RunWindow::Command直接跳下一步_Click);
    connect(stop, &QPushButton::clicked, this, &RunWindow::Command停止_Click);

    levels_ = new QPlainTextEdit(this);
    levels_->setObjectName(QStringLiteral("Text数值"));
    levels_->setReadOnly(true);
    // The levels stand in columns: a fixed-pitch font, and lines that never wrap.
    levels_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    levels_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With the vertical bar always present, the visible width of the listing stays the same when
    // the text first grows taller than the box.
    levels_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    levels_->setFixedSize(ListingSize);

    grid->addWidget(stepLabel, 0, 0, Qt::AlignHCenter);
    grid->addWidget(timeLabel, 0, 1, Qt::AlignHCenter);
    grid->addWidget(step_, 1, 0);
    grid->addWidget(time_, 1, 1);
    grid->addWidget(next, 1, 3);
    grid->addWidget(stop, 1, 4);
    // Column 2 holds no widget and takes all the spare width, which pushes the two buttons to the
    // right edge.
    grid->setColumnStretch(2, 1);
    // The row is given the listing's width, so its colours sit over the listing that spans the
    // same columns.
    colourRow_ = new FixtureColourRow(ListingSize.width(), this);
    colourRow_->setToolTip(QStringLiteral("各灯具当前发送的颜色"));

    grid->addWidget(colourRow_, 2, 0, 1, 5);
    grid->addWidget(levels_, 3, 0, 1, 5);
    // This must come after every widget is added, because sizeHint is computed from the filled
    // layout; after it the window cannot be resized.
    setFixedSize(sizeHint());
}

void RunWindow::showRunDisplay(const RunDisplay &display)
{
    // The step and time go through setTextIfDiffers, and the colours are redrawn on every call,
    // even when the listing below turns out unchanged.
    setTextIfDiffers(step_, display.stepText);
    setTextIfDiffers(time_, display.timeText);
    showFrameColours();

    QString listing = display.listing;
    // The text is normalised before comparing, so a change of line endings alone does not rewrite
    // the document. For example, "A\r\nB\r\n" becomes "A\nB": the CRLF pairs turn into LF, then
    // one trailing newline is chopped so no empty last line shows.
    listing.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (listing.endsWith(QLatin1Char('\n')))
        listing.chop(1);
    // Compared with the text last written: reading the text back out of the document would cost
    // as much as writing it.
    if (listing == shownListing_)
        return;
    shownListing_ = listing;
    // setPlainText moves the view back to the top left. Both bar positions are therefore saved
    // first and put back afterwards. When the new text is shorter, setValue clamps the old
    // position to the bar's new maximum.
    QScrollBar *vertical = levels_->verticalScrollBar();
    QScrollBar *horizontal = levels_->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    levels_->setPlainText(listing);
    vertical->setValue(top);
    horizontal->setValue(left);
}

void RunWindow::showFrameColours()
{
    // The colour cache is synced with the show before any lookup, so frameColour works on the
    // show's current state. Slot 0 of the set stays value-initialised, because fixtures are
    // numbered 1..FixtureCount.
    colours_.sync(run_.show());
    FixtureColourSet colours{};
    for (int f = 1; f <= FixtureCount; ++f)
        colours[std::size_t(f)] = colours_.frameColour(run_.show(), run_.frame(), f);
    colourRow_->setColours(colours);
}

void RunWindow::Command直接跳下一步_Click()
{
    // Only forwards the press; the engine does the work and reports the next cycle through
    // showRunDisplay.
    run_.jumpToNextStep();
}

void RunWindow::Command停止_Click()
{
    run_.stopRun();
}

} // namespace tz58
