// ClickGuard: after a click has opened the program editor, the editor lies under the mouse; the
// guard keeps the rest of that click, and the second click of a double click, from it.
#pragma once

#include <QObject>
#include <QPoint>

namespace tz58
{

class Clock;

// Keeps the rest of a click that opened the editor from the widgets now under the mouse: drops
// that click's release, and a press at the same place within the double-click time (the
// second click of a double click), with its own release.
class ClickGuard : public QObject
{
public:
    explicit ClickGuard(const Clock &clock, QObject *parent = nullptr) : QObject(parent), clock_(clock) {}
    // Starts guarding a click at `globalPos`; `buttonHeld` when its button is still down.
    void arm(QPoint globalPos, bool buttonHeld);
    bool armed() const { return armed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void disarm();

    const Clock &clock_;
    QPoint place_;
    qint64 untilMs_ = 0;
    bool holding_ = false;
    bool armed_ = false;
};

} // namespace tz58
