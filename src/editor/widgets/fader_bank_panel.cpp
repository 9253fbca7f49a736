// The fader bank of the program editor.
#include "editor/widgets/fader_bank_panel.h"

#include "editor/number_box_rules.h"
#include "editor/widgets/fader_track_widget.h"
#include "show/device_image.h"
#include "ui/message_service.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace tz58
{

namespace
{
// Column i starts at TrackLeft + (i - 1) × ColumnPitch; the labels of the rows stand left of it.
constexpr int TrackLeft = 510;
constexpr int ColumnPitch = 435;
constexpr int ValueTop = FaderGeometry::TrackHeight + 90;
constexpr int BoxHeight = 330;
constexpr int FadeTop = ValueTop + BoxHeight + 60;
constexpr int RemarkTop = FadeTop + 360;
constexpr int ButtonTop = RemarkTop + BoxHeight + 180;
constexpr int ButtonHeight = 420;
constexpr int PanelWidth = TrackLeft + ChannelsPerFixture * ColumnPitch;

int columnLeft(int i)
{
    return TrackLeft + (i - 1) * ColumnPitch;
}

QLabel *rowLabel(QWidget *parent, const QString &name, const QString &caption, int top, int height)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    place(l, 0, top, TrackLeft - 30, height);
    return l;
}

QLineEdit *columnBox(QWidget *parent, const QString &name, int i, int top)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
    box->setAlignment(Qt::AlignCenter);
    box->setTextMargins(0, 0, 0, 0);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    place(box, columnLeft(i), top, FaderGeometry::TrackWidth, BoxHeight);
    return box;
}
} // namespace

FaderBankPanel::FaderBankPanel(ProgramEditor &editor, MessageService &messages, QWidget *parent)
    : QWidget(parent), editor_(editor), messages_(messages)
{
    setObjectName(QStringLiteral("FaderBankPanel"));
    rowLabel(this, QStringLiteral("Label3"), QStringLiteral("数值"), ValueTop, BoxHeight);
    rowLabel(this, QStringLiteral("Label2"), QStringLiteral("渐变"), FadeTop, 300);
    rowLabel(this, QStringLiteral("Label1"), QStringLiteral("备\n注"), RemarkTop - 90, BoxHeight + 180);
    buildColumns();
    buildButtons();
    resize(twipsRect(0, 0, PanelWidth, ButtonTop + ButtonHeight).size());
}

void FaderBankPanel::buildColumns()
{
    for (int i = 1; i <= ChannelsPerFixture; ++i) {
        auto *track = new FaderTrackWidget(i, editor_.knobs(), this);
        place(track, columnLeft(i), 0, FaderGeometry::TrackWidth, FaderGeometry::TrackHeight);
        connect(track, &FaderTrackWidget::pressed, this, [this](int f, Qt::MouseButton button, float y) {
            act([&](FaderController &c) { c.trackPressed(f, button, y); });
        });
        connect(track, &FaderTrackWidget::moved, this,
                [this](int f, float y) { act([&](FaderController &c) { c.trackMoved(f, y); }); });
        connect(track, &FaderTrackWidget::released, this, &FaderBankPanel::trackReleased);
        tracks_[std::size_t(i)] = track;

        QLineEdit *value = columnBox(this, QStringLiteral("Text数值"), i, ValueTop);
        // Text reaches a value box only through its keys and its clipboard.
        value->setAcceptDrops(false);
        value->installEventFilter(this);
        connect(value, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            act([&](FaderController &c) { c.valueBoxEdited(i, text); });
        });
        values_[std::size_t(i)] = value;

        auto *fade = new QCheckBox(this);
        fade->setObjectName(QStringLiteral("Check渐变_%1").arg(i));
        place(fade, columnLeft(i) + 90, FadeTop, 285, 300);
        connect(fade, &QCheckBox::clicked, this,
                [this, i](bool ticked) { act([&](FaderController &c) { c.fadeTickClicked(i, ticked); }); });
        fades_[std::size_t(i)] = fade;

        QLineEdit *remark = columnBox(this, QStringLiteral("Text通道备注"), i, RemarkTop);
        remark->setMaxLength(DeviceImage::RemarkLength); // what the show file keeps of a channel remark
        connect(remark, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            act([&](FaderController &c) { c.remarkEdited(i, text); });
        });
        remarks_[std::size_t(i)] = remark;
    }
    // Tab goes along a row, not down a column: from one channel's value box to the next
    // channel's, so a row of levels is typed in one go; then the fade ticks, then the remarks.
    // Hidden columns are skipped.
    std::vector<QWidget *> chain;
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        chain.push_back(values_[std::size_t(i)]);
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        chain.push_back(fades_[std::size_t(i)]);
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        chain.push_back(remarks_[std::size_t(i)]);
    for (std::size_t k = 1; k < chain.size(); ++k)
        setTabOrder(chain[k - 1], chain[k]);
}

void FaderBankPanel::buildButtons()
{
    struct StepButton {
        const char16_t *name;
        const char16_t *caption;
        int left;
        int width;
        void (FaderController::*action)();
    };
    const StepButton buttons[] = {
        {u"Command所有变0", u"所有灯变0", TrackLeft, 1350, &FaderController::allFixturesToZero},
        {u"Command当前通道归0", u"当前通道变 0", 1920, 1440, &FaderController::currentChannelsToZero},
        {u"Command变255", u"变255", 3420, 960, &FaderController::currentChannelsTo255},
        {u"Command复制当前通道", u"复制通道", 4440, 1080, &FaderController::copyChannels},
        {u"Command粘贴当前通道", u"粘贴通道", 5580, 1080, &FaderController::pasteChannels},
    };
    for (const StepButton &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(QString::fromUtf16(b.name));
        place(button, b.left, ButtonTop, b.width, ButtonHeight);
        const auto action = b.action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { act([&](FaderController &c) { (c.*action)(); }); });
    }
    fullSync_ = new QCheckBox(QStringLiteral("联动时完全同步"), this);
    fullSync_->setObjectName(QStringLiteral("Check联动时完全同步"));
    place(fullSync_, 6780, ButtonTop + 60, PanelWidth - 6780, 300);
    connect(fullSync_, &QCheckBox::clicked, this, [this](bool ticked) {
        const bool written = editor_.faders().fullSyncClicked(ticked);
        emit changed();
        if (!written)
            messages_.information(QStringLiteral("写入文件 set.ini 失败！"));
    });
}

FaderTrackWidget *FaderBankPanel::track(int i) const
{
    return i >= 1 && i <= ChannelsPerFixture ? tracks_[std::size_t(i)] : nullptr;
}

QLineEdit *FaderBankPanel::valueBox(int i) const
{
    return i >= 1 && i <= ChannelsPerFixture ? values_[std::size_t(i)] : nullptr;
}

QString FaderBankPanel::channelLabel(int channel) const
{
    return channel >= 1 && channel <= ChannelsPerFixture ? remarks_[std::size_t(channel)]->text() : QString();
}

QString FaderBankPanel::valueText(int channel) const
{
    return channel >= 1 && channel <= ChannelsPerFixture ? values_[std::size_t(channel)]->text() : QString();
}

void FaderBankPanel::writeValueBoxes(const ValueBoxWrites &writes)
{
    for (const ValueBoxWrite &write : writes)
        if (QLineEdit *box = valueBox(write.channel))
            box->setText(write.text);
}

void FaderBankPanel::trackReleased(int i)
{
    const int focus = editor_.faders().trackReleased(i);
    if (QLineEdit *box = valueBox(focus)) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
    }
    emit changed();
}

bool FaderBankPanel::valueBoxDigit(QLineEdit *box, QChar digit)
{
    const bool selected = box->hasSelectedText();
    const int position = selected ? box->selectionStart() : box->cursorPosition();
    const auto typed = typedDigitText(box->text(), position, selected ? int(box->selectedText().size()) : 0,
                                      digit, FaderGeometry::MaxLevel);
    if (!typed)
        return true;
    // A leading zero goes, so the box shows the number as the level stores it.
    const QString plain = box->text().left(position) + digit +
                          box->text().mid(position + (selected ? box->selectedText().size() : 0));
    if (*typed == plain)
        return false;
    box->setText(*typed);
    return true;
}

int FaderBankPanel::valueBoxIndex(const QObject *object) const
{
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        if (values_[std::size_t(i)] == object)
            return i;
    return 0;
}

void FaderBankPanel::applyView()
{
    const EditorView &view = editor_.view();
    for (int i = 1; i <= ChannelsPerFixture; ++i) {
        const FaderColumnView &column = view.faders[std::size_t(i)];
        tracks_[std::size_t(i)]->syncKnob();
        for (QWidget *w : std::initializer_list<QWidget *>{tracks_[std::size_t(i)], values_[std::size_t(i)],
                                                           fades_[std::size_t(i)], remarks_[std::size_t(i)]})
            if (w->isHidden() == column.shown)
                w->setVisible(column.shown);
        QLineEdit *value = values_[std::size_t(i)];
        setTextIfDiffers(value, column.valueText);
        QCheckBox *fade = fades_[std::size_t(i)];
        if (fade->isChecked() != column.fadeTicked) {
            const QSignalBlocker block(fade);
            fade->setChecked(column.fadeTicked);
        }
        QLineEdit *remark = remarks_[std::size_t(i)];
        setTextIfDiffers(remark, column.remark);
    }
    const bool fullSync = editor_.session().state.FullSync;
    if (fullSync_->isChecked() != fullSync) {
        const QSignalBlocker block(fullSync_);
        fullSync_->setChecked(fullSync);
    }
}

bool FaderBankPanel::eventFilter(QObject *watched, QEvent *event)
{
    const int i = valueBoxIndex(watched);
    if (i == 0)
        return QWidget::eventFilter(watched, event);
    QLineEdit *box = values_[std::size_t(i)];
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = keyCharacterCode(key->key(), key->modifiers(), key->text());
        // Keys that type no character (arrows, Delete, Tab) keep their usual meaning, except
        // the other paste keys, which would bring in any text.
        if (code == 0)
            return key->matches(QKeySequence::Paste);
        if (editor_.faders().valueBoxKey(i, code))
            return valueBoxDigit(box, QChar(code));
        // c and v did their clipboard work; the key itself is discarded.
        emit changed();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // A click selects the whole number, so that typing replaces it. The box sees no mouse
        // itself: no cursor placed inside the number, and no paste of the selection with the
        // middle button, which is no key of a value box.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
        }
        event->accept();
        return true;
    case QEvent::MouseButtonDblClick:
        act([&](FaderController &c) { c.valueBoxDoubleClicked(i); });
        return true;
    case QEvent::FocusIn:
        editor_.faders().valueBoxFocused(i);
        // Whichever way the focus came (a click, Tab, the end of a drag), the number is
        // selected; the box keeps a selection it finds when it takes the focus.
        box->selectAll();
        return false;
    default:
        return false;
    }
}

} // namespace tz58
