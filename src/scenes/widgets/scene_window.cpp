// The scene window.
#include "scenes/widgets/scene_window.h"

#include "scenes/widgets/scene_caption_button.h"
#include "ui/message_service.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tz58
{

namespace
{

// Scene buttons: 855 × 495 twips, 960 twips apart.
constexpr int SceneButtonWidthTwips = 855;
constexpr int SceneButtonHeightTwips = 495;
// The gap between scene buttons is the pitch minus the width: 960 − 855 = 105 twips.
constexpr int SceneButtonPitchTwips = 960;
// Program buttons leave room for a bold two-digit number at size 15.
constexpr QSize ProgramButtonSize = twipsSize(555, 480);
constexpr QSize SceneProgramButtonSize = twipsSize(960, 540);
// Gaps between program buttons, between frames and the rows of a frame, and under a heading.
constexpr int ButtonGapTwips = 45;
constexpr int GapTwips = 90;
constexpr int HeadingGapTwips = 60;
constexpr QMargins WindowMargins = twipsMargins(120, 90, 120, 90);
constexpr QMargins FrameMargins = twipsMargins(90, 90, 90, 90);
// Frames whose heading is a label of their own sit closer to their top.
constexpr QMargins HeadedFrameMargins = twipsMargins(90, 60, 90, 90);
// Switch buttons fill rows of five: button n goes to row (n − 1) / 5, column (n − 1) % 5. For
// example, button 7 sits at row 1, column 1.
constexpr int SwitchColumns = 5;

// A frame whose back colour shows, with text in `text`.
void colourFrame(QWidget *frame, const QColor &back, const std::optional<QColor> &text = std::nullopt)
{
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, back);
    if (text)
        palette.setColor(QPalette::WindowText, *text);
    frame->setPalette(palette);
    // Without autoFillBackground the Window colour of the palette would not be painted behind the
    // frame.
    frame->setAutoFillBackground(true);
}

// These tables are indexed by category 0 to 3 in the same order as SceneCategoryFrameColours: no
// bass, slow, fast, climax.
const char *const CategoryCaptions[4] = {"无低音(程序)", "慢拍(程序)", "快拍(程序)", "高潮(程序)"};
const char *const CategoryHeadings[4] = {"无低音程序", "慢拍(程序)", "快拍(程序)", "高潮(程序)"};
const char *const CategoryNames[4] = {"无低音", "慢拍", "快拍", "高潮"};
constexpr SceneButtonArray SwitchArrays[4] = {SceneButtonArray::NoBassSwitch, SceneButtonArray::SlowSwitch,
                                              SceneButtonArray::FastSwitch, SceneButtonArray::ClimaxSwitch};
constexpr SceneButtonArray OverlayArrays[4] = {SceneButtonArray::NoBassOverlay, SceneButtonArray::SlowOverlay,
                                               SceneButtonArray::FastOverlay,
                                               SceneButtonArray::ClimaxOverlay};

} // namespace

QColor SceneWindow::selectionColour()
{
    return colourFromRgb(SceneSelectionColour);
}

SceneWindow::SceneWindow(ShowData &show, EditingContext &context, const Clock &clock,
                         const QString &remarkPath, MessageService &messages, QWidget *parent)
    : QWidget(parent), selection_(show, context, clock), messages_(messages), clickGuard_(clock)
{
    setObjectName(QStringLiteral("Form场景选择"));
    // The face colour is taken before any button is repainted; paintBack restores it on buttons
    // that are not chosen.
    faceColour_ = palette().color(QPalette::Button);
    // The timer is single-shot and is restarted by rearmTimer after each call that can start or
    // end a wait.
    pressTimer_.setSingleShot(true);
    pressTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pressTimer_, &QTimer::timeout, this, &SceneWindow::waitTimerFired);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(WindowMargins);
    layout->setSpacing(twipsToPixels(GapTwips));
    layout->addWidget(buildSceneFrame());
    layout->addWidget(buildFixedFrames());
    auto *hint = label(this, QStringLiteral("Label提示"), QStringLiteral("双击或者右键编辑程序"));
    layout->addWidget(hint);

    // windowLoaded and applyView run only after every button exists, because applyView walks
    // sceneButtons_ and programButtons_.
    selection_.windowLoaded(remarkPath);
    applyView();
    setFixedSize(sizeHint());
}

QWidget *SceneWindow::buildSceneFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("效果场景"), this);
    frame->setObjectName(QStringLiteral("Frame效果场景"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(FrameMargins);
    column->setSpacing(twipsToPixels(GapTwips));

    auto *scenes = new QHBoxLayout;
    scenes->setSpacing(twipsToPixels(SceneButtonPitchTwips - SceneButtonWidthTwips));
    // Buttons start with the design captions; applyView then replaces any that differ with the
    // captions read from the remark file.
    const SceneCaptions captions = designSceneCaptions();
    for (int s = 1; s <= SceneCount; ++s) {
        auto *button = new SceneCaptionButton(captions[std::size_t(s)], frame);
        button->setObjectName(QStringLiteral("Command场景_%1").arg(s));
        button->setFixedSize(twipsToPixels(SceneButtonWidthTwips), twipsToPixels(SceneButtonHeightTwips));
        // s is captured by value, so each button reports its own scene, 1 to SceneCount.
        connect(button, &QPushButton::clicked, this, [this, s] { Command场景_Click(s); });
        sceneButtons_[std::size_t(s)] = button;
        scenes->addWidget(button);
    }
    scenes->addStretch(1);
    column->addLayout(scenes);

    auto *categories = new QHBoxLayout;
    categories->setSpacing(twipsToPixels(GapTwips));
    for (int c = 0; c < 4; ++c)
        categories->addWidget(buildCategoryFrame(c));
    categories->addStretch(1);
    column->addLayout(categories);

    auto *lower = new QHBoxLayout;
    lower->setSpacing(twipsToPixels(GapTwips));
    lower->addWidget(
        buildLowerFrame(SceneButtonArray::FullOverlay, QStringLiteral("Label全部叠加"),
                        QStringLiteral("全部叠加(无低音、慢拍、快拍、高潮都叠加)  [一个场景可以叠加3个]")));
    lower->addWidget(buildLowerFrame(SceneButtonArray::MicShake, QStringLiteral("Label摇麦场景"),
                                     QStringLiteral("摇麦场景")));
    lower->addStretch(1);
    column->addLayout(lower);
    return frame;
}

QWidget *SceneWindow::buildCategoryFrame(int category)
{
    auto *frame = new QGroupBox(QString::fromUtf8(CategoryCaptions[category]), this);
    frame->setObjectName(QStringLiteral("Frame%1").arg(QString::fromUtf8(CategoryNames[category])));
    colourFrame(frame, colourFromRgb(SceneCategoryFrameColours[category]),
                colourFromRgb(SceneCategoryTextColour));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(HeadedFrameMargins);
    column->setSpacing(twipsToPixels(HeadingGapTwips));
    column->addWidget(label(frame, QStringLiteral("Label%1").arg(QString::fromUtf8(CategoryNames[category])),
                            QString::fromUtf8(CategoryHeadings[category])));

    auto *grid = new QGridLayout;
    grid->setSpacing(twipsToPixels(ButtonGapTwips));
    const SceneButtonArray switches = SwitchArrays[category];
    for (int n = 1; n <= sceneButtonCount(switches); ++n)
        grid->addWidget(addProgramButton(switches, n, QString::number(n), frame), (n - 1) / SwitchColumns,
                        (n - 1) % SwitchColumns);
    column->addLayout(grid);

    column->addWidget(label(frame,
                            QStringLiteral("Label%1叠加").arg(QString::fromUtf8(CategoryNames[category])),
                            QStringLiteral("叠加程序")));
    auto *overlays = new QHBoxLayout;
    overlays->setSpacing(twipsToPixels(ButtonGapTwips));
    const SceneButtonArray overlay = OverlayArrays[category];
    for (int n = 1; n <= sceneButtonCount(overlay); ++n)
        overlays->addWidget(addProgramButton(overlay, n, QString::number(n), frame));
    overlays->addStretch(1);
    column->addLayout(overlays);
    return frame;
}

QWidget *SceneWindow::buildLowerFrame(SceneButtonArray array, const QString &labelName,
                                      const QString &caption)
{
    auto *frame = new QFrame(this);
    // Only FullOverlay gets its own frame name; any other array is named as the mic-shake frame.
    frame->setObjectName(array == SceneButtonArray::FullOverlay ? QStringLiteral("Frame全部叠加")
                                                                : QStringLiteral("Frame摇麦场景"));
    frame->setFrameShape(QFrame::StyledPanel);
    colourFrame(frame, colourFromRgb(SceneLowerFrameColour));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(HeadedFrameMargins);
    column->setSpacing(twipsToPixels(HeadingGapTwips));
    column->addWidget(label(frame, labelName, caption));
    auto *row = new QHBoxLayout;
    row->setSpacing(twipsToPixels(ButtonGapTwips));
    for (int n = 1; n <= sceneButtonCount(array); ++n)
        row->addWidget(addProgramButton(array, n, QString::number(n), frame));
    row->addStretch(1);
    column->addLayout(row);
    return frame;
}

QWidget *SceneWindow::buildFixedFrames()
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(twipsToPixels(GapTwips));
    const std::pair<SceneButtonArray, const char *> frames[] = {{SceneButtonArray::Special, "固定场景"},
                                                                {SceneButtonArray::Effect, "特效场景"}};
    for (const auto &[array, caption] : frames) {
        auto *frame = new QGroupBox(QString::fromUtf8(caption), holder);
        frame->setObjectName(QStringLiteral("Frame%1").arg(QString::fromUtf8(caption)));
        auto *buttons = new QHBoxLayout(frame);
        buttons->setSpacing(twipsToPixels(GapTwips));
        for (int n = 1; n <= sceneButtonCount(array); ++n)
            buttons->addWidget(addProgramButton(array, n, sceneProgramTitle(array, n), frame));
        row->addWidget(frame);
    }
    row->addStretch(1);
    return holder;
}

QPushButton *SceneWindow::addProgramButton(SceneButtonArray array, int n, const QString &caption,
                                           QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // The object name is the array's name and the number, for example "<array name>_3".
    button->setObjectName(QStringLiteral("%1_%2").arg(sceneButtonArrayName(array)).arg(n));
    button->setFixedSize(isSceneProgramArray(array) ? SceneProgramButtonSize : ProgramButtonSize);
    // Presses are told apart by mouse button and timing, so they are read from the events.
    button->installEventFilter(this);
    // programButtons_ is a plain list searched linearly by eventFilter and programButton.
    programButtons_.push_back(ProgramButton{SceneButton{array, n}, button});
    return button;
}

QPushButton *SceneWindow::programButton(SceneButton button) const
{
    for (const ProgramButton &b : programButtons_)
        if (b.id == button)
            return b.widget;
    return nullptr;
}

QPushButton *SceneWindow::sceneButton(int scene) const
{
    return scene >= 1 && scene <= SceneCount ? sceneButtons_[std::size_t(scene)] : nullptr;
}

bool SceneWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // Only program buttons registered here are handled. Fixed and effect scene buttons act on the
    // release, all others on a press. A press that opened the editor is eaten, so QPushButton
    // never sees it; every other event passes on.
    for (const ProgramButton &b : programButtons_) {
        if (b.widget != watched)
            continue;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const QPoint place = mouse->globalPosition().toPoint();
        // Qt hands the second press of a double click to widgets as a double-click event
        // instead of a press, so both are presses here.
        const bool press = type != QEvent::MouseButtonRelease;
        if (isSceneProgramArray(b.id.array)) {
            if (!press)
                sceneProgramReleased(b.id, place);
        } else if (press && programPressed(b.id, mouse->button(), place)) {
            // The window is no longer in front: the button must not stay pressed down.
            return true;
        }
        // Each widget appears once in the list, so the search stops at the first match.
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SceneWindow::Command场景_Click(int scene)
{
    selection_.sceneClicked(scene);
    applyView();
}

bool SceneWindow::programPressed(SceneButton button, Qt::MouseButton mouse, QPoint globalPos)
{
    // The selection acts first. The timer is then rearmed, because the press may have started or
    // ended a wait. The window repaints, the messages are shown, and the editor opens last. The
    // return value tells eventFilter whether to eat the press.
    const SceneOutcome outcome = selection_.programPressed(button, mouse);
    rearmTimer();
    applyView();
    const auto open = carryOut(outcome);
    if (open)
        openFromMouse(*open, globalPos, true);
    return open.has_value();
}

void SceneWindow::sceneProgramReleased(SceneButton button, QPoint globalPos)
{
    if (const auto request = selection_.sceneProgramReleased(button))
        openFromMouse(*request, globalPos, false);
}

void SceneWindow::waitTimerFired()
{
    // A toggle that ran out of time comes from no mouse event, so the editor is opened without
    // arming the click guard.
    const SceneOutcome outcome = selection_.waitTimerFired();
    rearmTimer();
    applyView();
    if (const auto open = carryOut(outcome))
        Fun_进入程序编辑(*open);
}

std::optional<OpenProgramRequest> SceneWindow::carryOut(const SceneOutcome &outcome)
{
    for (const QString &message : outcome.messages)
        messages_.information(message);
    return outcome.open;
}

void SceneWindow::Fun_进入程序编辑(const OpenProgramRequest &request)
{
    // With no open callback set, an open request does nothing.
    if (openProgram_)
        openProgram_(request);
}

void SceneWindow::openFromMouse(const OpenProgramRequest &request, QPoint globalPos, bool buttonHeld)
{
    Fun_进入程序编辑(request);
    clickGuard_.arm(globalPos, buttonHeld);
}

void SceneWindow::rearmTimer()
{
    // start() restarts a running timer with the new interval; with no waiting press the timer is
    // stopped so it does not fire for nothing.
    if (const auto ms = selection_.msUntilTimer())
        pressTimer_.start(int(*ms));
    else
        pressTimer_.stop();
}

void SceneWindow::Fun_进入场景界面()
{
    selection_.Fun_进入场景界面();
    applyView();
}

void SceneWindow::applyView()
{
    for (int s = 1; s <= SceneCount; ++s) {
        SceneCaptionButton *button = sceneButtons_[std::size_t(s)];
        const QString &caption = selection_.sceneCaption(s);
        // A caption is set only when it differs, so repaints do not reset the text and tooltip
        // each time.
        if (button->text() != caption)
            button->setCaption(caption);
        paintBack(button, selection_.sceneSelected(s));
    }
    for (const ProgramButton &b : programButtons_) {
        const SceneButtonView view = selection_.button(b.id);
        // The fixed and effect scenes have no choice to show; their colour stays.
        if (!isSceneProgramArray(b.id.array))
            paintBack(b.widget, view.selected);
        // The font changes only when its weight or size differs from the view. A new font resizes
        // nothing, since the button sizes are fixed.
        if (b.widget->font().bold() != view.bold || b.widget->font().pointSize() != view.pointSize) {
            QFont font = b.widget->font();
            font.setBold(view.bold);
            font.setPointSize(view.pointSize);
            b.widget->setFont(font);
        }
    }
}

void SceneWindow::paintBack(QPushButton *button, bool selected)
{
    const QColor wanted = selected ? selectionColour() : faceColour_;
    QPalette palette = button->palette();
    // The palette is left alone when it already has the wanted colour, so an unchanged button is
    // not given a new palette on every repaint.
    if (palette.color(QPalette::Button) == wanted)
        return;
    palette.setColor(QPalette::Button, wanted);
    button->setPalette(palette);
}

} // namespace tz58
