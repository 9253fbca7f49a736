// The colour palette frame and its swatches.
#include "editor/widgets/colour_palette_widget.h"

#include "ui/twips.h"

#include <QLabel>
#include <QMouseEvent>

namespace tz58
{

// Builds one sunken label per entry of ColourPalette::swatches(), placed by its twips rectangle
// and filled with its colour, then sizes the frame. Each label is stored at
// swatches_[swatch.index], so every swatch index must lie in 0..SwatchCount-1.
ColourPaletteWidget::ColourPaletteWidget(const ColourPalette &palette, QWidget *parent)
    : QFrame(parent), palette_(palette)
{
    setObjectName(QStringLiteral("Frame取色板"));
    setFrameShape(QFrame::Box);
    for (const Swatch &swatch : ColourPalette::swatches()) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label1取色板_%1").arg(swatch.index));
        label->setGeometry(
            twipsRect(swatch.place.x(), swatch.place.y(), swatch.place.width(), swatch.place.height()));
        // Without auto-fill the label would not paint its Window colour, and the swatch would show
        // no colour.
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window,
                         QColor(swatch.colour.red, swatch.colour.green, swatch.colour.blue));
        label->setPalette(colours);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The frame filters each label's mouse events, so a swatch click reaches eventFilter and
        // not the label.
        label->installEventFilter(this);
        swatches_[std::size_t(swatch.index)] = label;
    }
    syncSize();
}

// Converts the palette's twips size to pixels and resizes only when the size differs.
void ColourPaletteWidget::syncSize()
{
    const QSize wanted(twipsToPixels(palette_.width()), twipsToPixels(palette_.height()));
    if (size() != wanted)
        resize(wanted);
}

// Swatch double-clicks are swallowed in eventFilter, so only a double-click on the frame outside
// the swatches gets here.
void ColourPaletteWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked();
}

// Finds the watched label by a linear search over the swatches; any other object goes to the base
// filter.
bool ColourPaletteWidget::eventFilter(QObject *watched, QEvent *event)
{
    for (int n = 0; n < ColourPalette::SwatchCount; ++n) {
        const QLabel *label = swatches_[std::size_t(n)];
        if (watched != label)
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return true;
        case QEvent::MouseButtonRelease: {
            // A click is a press and a release on the swatch.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The release position is in the label's own coordinates. A press on a swatch that is
            // released outside that swatch emits nothing.
            if (label->rect().contains(mouse->position().toPoint()))
                emit swatchClicked(n);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // The second press of a double click is no second click, and not the frame's either.
            return true;
        default:
            return false;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace tz58
