// The main window's effect window 效果生成: a tool window beside the main window that writes
// effects into the program open in the editor, and while its preview plays, gives the live
// preview the frames it plays.
#include "app/main_window.h"
#include "editor/widgets/program_editor_window.h"
#include "effects/widgets/effects_window.h"
#include "preview/preview_cycle.h"
#include "show/show_history.h"
#include "ui/message_service.h"

#include <QScreen>

#include <algorithm>

namespace tz58
{

EffectsWindow &MainWindow::effectsWindow()
{
    if (!effectsWindow_) {
        effects_ = std::make_unique<EffectsModel>(parts_.show, parts_.editing, parts_.clock);
        effectsWindow_ = new EffectsWindow(*effects_, parts_.messages, this);
        parts_.preview.live().setFrameSource(
            [model = effects_.get()](PreviewFrame &frame) { return model->fillLiveFrame(frame); });
        effectsWindow_->setWrittenAction([this] {
            // The editor shows the first step written; the write is one action of the history.
            ProgramEditorWindow &editor = programEditorWindow();
            editor.editor().session().refresh();
            editor.applyView();
            parts_.history.commit();
        });
        // An undo or redo may change the steps the effect starts from and the fixtures' colours.
        connect(&parts_.history, &ShowHistory::restored, effectsWindow_, [window = effectsWindow_] {
            if (window->isVisible())
                window->refresh();
        });
    }
    return *effectsWindow_;
}

void MainWindow::onEffectsTriggered()
{
    if (parts_.editing.CurrentProgram < 1 || parts_.editing.CurrentProgram > ProgramCount) {
        parts_.messages.information(QStringLiteral("请先在场景中打开一个程序进行编辑！"));
        return;
    }
    EffectsWindow &window = effectsWindow();
    if (window.isVisible()) {
        window.refresh();
        window.raise();
        window.activateWindow();
        return;
    }
    window.adjustSize();
    // Right of the main window when the screen has room there, else over its lower right.
    const QRect frame = frameGeometry();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    QPoint at(frame.right() + 1, frame.top());
    if (screen.isValid() && at.x() + window.width() > screen.right()) {
        at.setX(std::max(screen.left(), screen.right() - window.width()));
        at.setY(std::max(frame.top(), screen.bottom() - window.frameGeometry().height()));
    }
    window.move(at);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace tz58
