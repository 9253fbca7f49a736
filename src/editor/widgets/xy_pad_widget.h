// XYPadWidget: the pad Framexy of the program editor. It paints the drawing the XYPad logic
// last made (texts, lines and circles in twips on the pad's green back colour) and reports the
// mouse on the pad in twips; the editor window hands those to XYPad and applies its writes.
#pragma once

#include "editor/xy_pad.h"

#include <QWidget>

namespace tz58
{

class XYPadWidget : public QWidget
{
    Q_OBJECT
public:
    // `pad` must outlive the widget.
    explicit XYPadWidget(const XYPad &pad, QWidget *parent = nullptr);

    // Takes the pad's size (collapsed or expanded) and repaints.
    void syncSize();

signals:
    void pressed();
    void released();
    // Every move over the pad, also with no button held.
    void moved(double xTwips, double yTwips);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const XYPad &pad_;
};

} // namespace tz58
