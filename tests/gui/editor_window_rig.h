// The program editor window on its own, shown and activated, over an empty show, with recording
// stand-ins for the message boxes and file dialogs; the GUI tests of the editor build on it.
#pragma once

#include "../support/service_fakes.h"
#include "editor/editor_state.h"
#include "editor/widgets/program_editor_window.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace tz58::test
{

struct EditorWindowRig {
    QTemporaryDir dir;
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    EditorState state;
    RecordingMessages messages;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<ProgramEditorWindow> window;

    EditorWindowRig()
    {
        window = std::make_unique<ProgramEditorWindow>(
            *show, context, state, dir.filePath(QStringLiteral("set.ini")), messages, dialogs);
        window->show();
        window->activateWindow();
    }
    bool ready() { return QTest::qWaitForWindowActive(window.get()); }
    template <typename T> T *find(const QString &name) const { return window->findChild<T *>(name); }
};

} // namespace tz58::test
