// RunWindow: the run display Form演示DMX512. It shows what the run engine reports after each run
// cycle (the step, the time within the step and the levels of every patched fixture) and offers
// "跳下一步" and "停止". The engine does the playing; the window only shows and forwards.
#pragma once

#include "pictures/fixture_colour.h"
#include "preview/run_engine.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tz58
{

class FixtureColourRow;

class RunWindow : public QWidget
{
    Q_OBJECT
public:
    // The engine must outlive the window. The window's load does nothing beyond the layout.
    explicit RunWindow(RunEngine &run, QWidget *parent = nullptr);

    // Writes the texts of a run cycle into Text第几步, Text时间 and Text数值. The listing keeps
    // the place it is scrolled to, so the levels of the last fixtures can be watched. The
    // colour row above it shows each patched fixture's colour in the frame just sent.
    void showRunDisplay(const RunDisplay &display);

    // The colour row alone: each patched fixture's colour in the frame just sent.
    void showFrameColours();

    FixtureColourRow &colourRow() { return *colourRow_; }

    // "跳下一步": the next step at once.
    void Command直接跳下一步_Click();
    // "停止": back to the editor, whose live frame resumes.
    void Command停止_Click();

private:
    RunEngine &run_;
    QLineEdit *step_ = nullptr;
    QLineEdit *time_ = nullptr;
    QPlainTextEdit *levels_ = nullptr;
    FixtureColourRow *colourRow_ = nullptr;
    FixtureColours colours_;
    QString shownListing_;
};

} // namespace tz58
