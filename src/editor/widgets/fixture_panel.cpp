// The fixture panel of the program editor.
#include "editor/widgets/fixture_panel.h"

#include "editor/channel_templates.h"
#include "editor/number_box_rules.h"
#include "show/device_image.h"
#include "ui/message_service.h"
#include "ui/unapplied_typing.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tz58
{

namespace
{
// The buttons stand in rows of four, fixture 1 at the top left, wide enough for "A512 - T20".
constexpr int ButtonColumns = 4;
// Twips, like every position here: the first column starts 30 right of the vertical label, which
// place() puts at x 0 with a width of 270.
constexpr int ButtonLeft = 300;
// Pitch minus size leaves a gap of 30 twips between buttons, both across (1125 − 1095) and down
// (420 − 390).
constexpr int ButtonPitchX = 1125;
constexpr int ButtonPitchY = 420;
constexpr int ButtonWidth = 1095;
constexpr int ButtonHeight = 390;
// Rounds up, so a partial last row still counts: a FixtureCount of 57 would give (57 + 3) / 4 = 15
// rows, not 14.
constexpr int ButtonRows = (FixtureCount + ButtonColumns - 1) / ButtonColumns;
// The y just past the last row, counting its trailing 30-twip gap; the vertical label, the patch
// fields and the panel height all hang from it.
constexpr int BelowButtons = ButtonRows * ButtonPitchY;

// The start-address list therefore holds the 513 entries 0 to 512.
constexpr int MaxStartAddress = 512;

// Builds an editable list of the numbers 0 to `last`, inclusive. Typing never adds an entry, and
// the list starts with an empty edit text until applyView() writes one.
QComboBox *numberList(QWidget *parent, const QString &name, int last)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // No completer, so typed digits are not completed into a longer list entry while the user
    // types.
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(20);
    QStringList items;
    for (int n = 0; n <= last; ++n)
        items.append(QString::number(n));
    box->addItems(items);
    // addItems() on an empty box makes entry 0 current, which would show "0"; clearing the edit
    // text undoes that.
    box->setEditText(QString());
    return box;
}

// The colour swatch along the bottom of a patched fixture's button, in pixels.
constexpr int SwatchHeight = 5;
constexpr int SwatchInset = 4;

// A fixture button: a caption too long for the button ends in "…" instead of being cut off on
// both sides; text() keeps the whole caption. A patched fixture's button carries a colour
// swatch along its bottom edge.
class FixtureButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

    // Repaints only the swatch strip. An unchanged colour still schedules that repaint, so callers
    // compare first, as applySwatches() does.
    void setSwatch(std::optional<RgbColour> colour)
    {
        swatch_ = colour;
        // One pixel of margin on each side covers the outline drawn around the strip.
        update(swatchRect().adjusted(-1, -1, 1, 1));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Two pixels short of the style's content width, so the elided text stays inside the
        // button's contents.
        const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() - 2;
        // Only the style option's copy is shortened; a caption that fits comes back unchanged.
        option.text = option.fontMetrics.elidedText(text(), Qt::ElideRight, room);
        painter.drawControl(QStyle::CE_PushButton, option);
        // Drawn after the button control so the swatch lies on top of the button's face.
        if (swatch_) {
            const QRect r = swatchRect();
            painter.fillRect(r, QColor(swatch_->red, swatch_->green, swatch_->blue));
            painter.setPen(QColor(64, 64, 64));
            // Shrunk by one pixel because a one-pixel outline of a QRect extends one pixel past
            // its right and bottom edges; this keeps it on the fill.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

private:
    QRect swatchRect() const
    {
        // Inset on the left, right and bottom. A 73 × 26 pixel button gives x 4, y 26 − 4 − 5 =
        // 17, width 65 and height 5.
        return {SwatchInset, height() - SwatchInset - SwatchHeight, width() - 2 * SwatchInset, SwatchHeight};
    }

    // Empty means the button paints no swatch.
    std::optional<RgbColour> swatch_;
};

// The tip shows just the fixture number while the caption is empty, and the number with the
// caption otherwise.
QString fixtureTip(int f, const QString &caption)
{
    return caption.isEmpty() ? QStringLiteral("灯具%1").arg(f)
                             : QStringLiteral("灯具%1：%2").arg(f).arg(caption);
}
} // namespace

FixturePanel::FixturePanel(ProgramEditor &editor, MessageService &messages, QWidget *parent)
    : QWidget(parent), editor_(editor), messages_(messages)
{
    setObjectName(QStringLiteral("FixturePanel"));
    // The vertical label runs from the top to 30 twips above the first twip below the buttons.
    place(label(this, QStringLiteral("Label9"), QStringLiteral("灯\n\n具\n\n选\n\n择")), 0, 0, 270,
          BelowButtons - 30);
    // Looked up by its object name so its stacked characters can be centred.
    findChild<QLabel *>(QStringLiteral("Label9"))->setAlignment(Qt::AlignCenter);
    buildButtons();
    buildPatchFields();
    // 1710 twips below the buttons hold the patch fields: top at +30, then rows at +450, +900 and
    // +1350, and the last row ends at +1350 + 360 = +1710.
    resize(twipsRect(0, 0, 4800, BelowButtons + 1710).size());
}

void FixturePanel::buildButtons()
{
    // Indices start at 1, so buttons_[0] stays null and `f` is the fixture number everywhere.
    for (int f = 1; f <= FixtureCount; ++f) {
        auto *button = new FixtureButton(this);
        button->setObjectName(QStringLiteral("Command灯具_%1").arg(f));
        button->setToolTip(fixtureTip(f, QString()));
        // Fixture buttons never take keyboard focus, so a click leaves the focus in the field that
        // had it.
        button->setFocusPolicy(Qt::NoFocus);
        // Needed so the Window colour that applyView() puts in the palette fills the button's
        // background.
        button->setAutoFillBackground(true);
        // For example, fixture 6 gives column 1 and row 1, so the button is placed at x 300 + 1125
        // = 1425 and y 420.
        const int column = (f - 1) % ButtonColumns;
        const int row = (f - 1) / ButtonColumns;
        place(button, ButtonLeft + column * ButtonPitchX, row * ButtonPitchY, ButtonWidth, ButtonHeight);
        // The panel filters the button's events so that a right press can link or unlink fixtures
        // (see eventFilter()).
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, f] {
            editor_.patch().fixtureClicked(f);
            emit changed();
        });
        buttons_[std::size_t(f)] = button;
    }
}

void FixturePanel::buildPatchFields()
{
    const int top = BelowButtons + 30;
    place(label(this, QStringLiteral("Label7"), QStringLiteral("右键选择联动灯具")), ButtonLeft, top, 2040,
          300);
    // clicked() is emitted only for user ticks; the programmatic setChecked() in applyView() does
    // not send it.
    addressCaptions_ = new QCheckBox(QStringLiteral("显示地址通道"), this);
    addressCaptions_->setObjectName(QStringLiteral("Check显示地址通道"));
    place(addressCaptions_, 2460, top, 1920, 300);
    connect(addressCaptions_, &QCheckBox::clicked, this, [this](bool ticked) {
        editor_.patch().addressCaptionsClicked(ticked);
        emit changed();
    });

    const int row1 = top + 420;
    const int row2 = row1 + 450;
    place(label(this, QStringLiteral("Label6"), QStringLiteral("起始地址")), ButtonLeft, row1 + 30, 840, 300);
    // Holds the start addresses 0 to MaxStartAddress.
    startAddress_ = numberList(this, QStringLiteral("Combo起始地址"), MaxStartAddress);
    place(startAddress_, 1170, row1, 1080, 360);
    place(label(this, QStringLiteral("Label5"), QStringLiteral("通道数")), 2340, row1 + 30, 660, 300);
    // Holds the channel counts 0 to ChannelsPerFixture.
    channelCount_ = numberList(this, QStringLiteral("Combo通道数"), ChannelsPerFixture);
    place(channelCount_, 3030, row1, 870, 360);
    place(label(this, QStringLiteral("Label4"), QStringLiteral("备注")), ButtonLeft, row2 + 30, 840, 300);
    remark_ = new QLineEdit(this);
    remark_->setObjectName(QStringLiteral("Text灯具备注"));
    remark_->setMaxLength(DeviceImage::RemarkLength); // what the show file keeps of a fixture remark
    place(remark_, 1170, row2, 2730, 360);
    setButton_ = new QPushButton(QStringLiteral("设\n置"), this);
    setButton_->setObjectName(QStringLiteral("Command设定地址"));
    // One button spans both field rows: row2 + 360 − row1 = 810 twips high.
    place(setButton_, 3990, row1, 780, row2 + 360 - row1);

    // Typed keys reach the list's line edit, not the list itself, so both carry the filter that
    // eventFilter() uses to drop characters.
    for (QComboBox *box : {startAddress_, channelCount_}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    // editTextChanged also fires on programmatic writes; applyView() blocks the box while it
    // writes, so only user typing reaches the controller.
    connect(startAddress_, &QComboBox::editTextChanged, this, [this](const QString &text) {
        editor_.patch().startAddressEdited(text);
        // Re-marked after every keystroke so that the unapplied-typing state follows the text
        // being typed.
        markUnappliedTyping();
    });
    connect(channelCount_, &QComboBox::editTextChanged, this, [this](const QString &text) {
        editor_.patch().channelCountEdited(text);
        markUnappliedTyping();
    });
    connect(remark_, &QLineEdit::textChanged, this, [this](const QString &text) {
        editor_.patch().remarkEdited(text);
        markUnappliedTyping();
    });
    connect(setButton_, &QPushButton::clicked, this, &FixturePanel::Command设定地址_Click);

    // The channel templates fill the remarks of the fixture shown in the faders.
    const int row3 = row2 + 450;
    place(label(this, QStringLiteral("Label通道模板"), QStringLiteral("通道模板")), ButtonLeft, row3 + 30,
          840, 300);
    channelTemplate_ = new QComboBox(this);
    channelTemplate_->setObjectName(QStringLiteral("Combo通道模板"));
    channelTemplate_->addItems(ChannelTemplates::names());
    channelTemplate_->setPlaceholderText(QStringLiteral("选择模板填写通道备注"));
    // addItems() made entry 0 current; index −1 shows the placeholder until the user picks a
    // template.
    channelTemplate_->setCurrentIndex(-1);
    channelTemplate_->setToolTip(QStringLiteral("按模板填写当前灯具（及联动灯具）的通道备注"));
    place(channelTemplate_, 1170, row3, 2730, 360);
    // activated fires only for a user pick, including picking the entry that is already shown.
    connect(channelTemplate_, &QComboBox::activated, this, [this](int index) {
        // The box keeps the name of the template applied, as a sign that it was; applyView()
        // takes it away once the fixture changes. A pick that fills nothing shows nothing.
        const bool applied = editor_.patch().channelTemplatePicked(index);
        templateFixture_ = applied ? editor_.session().context.CurrentFixture : 0;
        emit changed();
    });
}

// changed() goes out before the message box, so the window already shows the logic's result behind
// the box. An empty refusal means the setting was stored.
void FixturePanel::Command设定地址_Click()
{
    const QString refusal = editor_.patch().setPressed();
    emit changed();
    if (!refusal.isEmpty())
        messages_.information(refusal);
}

QPushButton *FixturePanel::fixtureButton(int f) const
{
    // Null for any number outside 1 to FixtureCount, which isBold() and setBold() rely on.
    return f >= 1 && f <= FixtureCount ? buttons_[std::size_t(f)] : nullptr;
}

// A linear search over the buttons; 0 for any other watched object, such as the patch lists, which
// share this filter.
int FixturePanel::fixtureOf(const QObject *object) const
{
    for (int f = 1; f <= FixtureCount; ++f)
        if (buttons_[std::size_t(f)] == object)
            return f;
    return 0;
}

void FixturePanel::applyView()
{
    const FixtureMarks &marks = editor_.fixtureMarks();
    for (int f = 1; f <= FixtureCount; ++f) {
        QPushButton *button = buttons_[std::size_t(f)];
        // 0 is never a mark colour's stored form here, since the dark grey is 0x404040.
        const std::uint32_t colour = marks.colour(f);
        // shownColours_ starts at all zeros, and 0 is never a stored colour, so the first
        // applyView() writes every button's palette.
        if (shownColours_[std::size_t(f)] != colour) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::Button, colourFromRgb(colour));
            palette.setColor(QPalette::Window, colourFromRgb(colour));
            // Light text on unpatched fixtures and black text on all the others.
            palette.setColor(QPalette::ButtonText, marks.mark(f) == FixtureMark::Unpatched
                                                       ? QColor(230, 230, 230)
                                                       : QColor(0, 0, 0));
            button->setPalette(palette);
            shownColours_[std::size_t(f)] = colour;
        }
        // The tooltip is rebuilt only when setTextIfDiffers reports that it wrote a new caption.
        if (setTextIfDiffers(button, marks.caption(f)))
            button->setToolTip(fixtureTip(f, marks.caption(f)));
    }
    if (addressCaptions_->isChecked() != marks.addressCaptions()) {
        // Blocked so that writing the logic's value sends none of the box's signals back into the
        // logic.
        const QSignalBlocker block(addressCaptions_);
        addressCaptions_->setChecked(marks.addressCaptions());
    }

    applySwatches();

    const PatchFieldsView &patch = editor_.view().patch;
    // Templates apply only when the patch fields are enabled and the current fixture has at least
    // one channel.
    const bool templates =
        patch.enabled && editor_.session().channelCount(editor_.session().context.CurrentFixture) > 0;
    if (channelTemplate_->isEnabled() != templates)
        channelTemplate_->setEnabled(templates);
    showAppliedTemplate();
    for (QWidget *field : std::initializer_list<QWidget *>{startAddress_, channelCount_, remark_, setButton_})
        if (field->isEnabled() != patch.enabled)
            field->setEnabled(patch.enabled);
    // Compares first and writes blocked, so editTextChanged never reports the logic's own value
    // back as a user edit, and the cursor is not reset when the text already matches.
    const auto showText = [](QComboBox *box, const QString &text) {
        if (box->currentText() != text) {
            const QSignalBlocker block(box);
            box->setEditText(text);
        }
    };
    showText(startAddress_, patch.startAddress);
    showText(channelCount_, patch.channelCount);
    setTextIfDiffers(remark_, patch.remark);
    // Run after the fields are written, so the marks describe the text now shown.
    markUnappliedTyping();
}

void FixturePanel::markUnappliedTyping()
{
    const PatchController::UnappliedFields unapplied = editor_.patch().unappliedFields();
    // An editable list hands its keys on to its line edit; both say it.
    for (QObject *box :
         {static_cast<QObject *>(startAddress_), static_cast<QObject *>(startAddress_->lineEdit())})
        setUnappliedTyping(*box, unapplied.startAddress);
    for (QObject *box :
         {static_cast<QObject *>(channelCount_), static_cast<QObject *>(channelCount_->lineEdit())})
        setUnappliedTyping(*box, unapplied.channelCount);
    setUnappliedTyping(*remark_, unapplied.remark);
}

void FixturePanel::showAppliedTemplate()
{
    const EditorSession &session = editor_.session();
    const int f = session.context.CurrentFixture;
    int shown = -1;
    // The f <= FixtureCount check keeps the ChannelRemark index in range; the channel loop is
    // likewise capped at ChannelsPerFixture.
    if (templateFixture_ > 0 && f == templateFixture_ && f <= FixtureCount) {
        QStringList remarks;
        for (int c = 1; c <= session.channelCount(f) && c <= ChannelsPerFixture; ++c)
            remarks << session.show.ChannelRemark[f][c];
        if (ChannelTemplates::holds(channelTemplate_->currentIndex(), remarks))
            shown = channelTemplate_->currentIndex();
    }
    // Once the template stops showing, the fixture is forgotten. For example, after applying to
    // fixture 3, switching to 5 and back to 3 shows the placeholder.
    if (shown < 0)
        templateFixture_ = 0;
    // An index of −1 shows the placeholder, and the blocker keeps the change from counting as a
    // pick.
    if (channelTemplate_->currentIndex() != shown) {
        const QSignalBlocker block(channelTemplate_);
        channelTemplate_->setCurrentIndex(shown);
    }
}

void FixturePanel::applySwatches()
{
    const EditorSession &session = editor_.session();
    // The colour table is brought up to date with the show before any step colour is read from it.
    colours_.sync(session.show);
    const int p = session.context.CurrentProgram;
    const int s = session.context.CurrentStep;
    for (int f = 1; f <= FixtureCount; ++f) {
        const std::optional<RgbColour> colour = colours_.stepColour(session.show, p, f, s);
        // The cached swatch is compared first, so only buttons whose colour actually changed are
        // repainted.
        if (colour != swatches_[std::size_t(f)]) {
            swatches_[std::size_t(f)] = colour;
            // The cast holds because buildButtons() fills buttons_ only with FixtureButtons.
            static_cast<FixtureButton *>(buttons_[std::size_t(f)])->setSwatch(colour);
        }
    }
}

bool FixturePanel::isBold(int fixture) const
{
    const QPushButton *button = fixtureButton(fixture);
    // False for a fixture number that has no button.
    return button && button->font().bold();
}

void FixturePanel::setBold(int fixture, bool bold)
{
    if (QPushButton *button = fixtureButton(fixture)) {
        QFont font = button->font();
        font.setBold(bold);
        button->setFont(font);
    }
}

bool FixturePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The right button links and unlinks on its press; the left one clicks as usual.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Returning true keeps the right press from reaching the button itself.
        if (const int f = fixtureOf(watched); f > 0 && mouse->button() == Qt::RightButton) {
            editor_.patch().fixtureRightPressed(f);
            emit changed();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const bool patchList = watched == startAddress_ || watched == channelCount_ ||
                               watched == startAddress_->lineEdit() || watched == channelCount_->lineEdit();
        if (patchList) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A key that types no character gives code 0.
            const int code = keyCharacterCode(key->key(), key->modifiers(), key->text());
            // Keys that type no character (arrows, Delete) keep their usual meaning.
            if (code != 0 && !PatchController::patchFieldKey(code))
                return true;
        }
    }
    // Every other event takes its usual course.
    return QWidget::eventFilter(watched, event);
}

} // namespace tz58
