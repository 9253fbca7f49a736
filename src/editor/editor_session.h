// EditorSession: what the parts of the program editor share — the show, the editing context and
// the editor state (all owned by the application), the control state (EditorView), the knobs,
// the fixture marks and the step clipboard — and the operations every part calls: the editor
// refresh fun_灯具推杆数据赋值, the duration display fun_时长变化显示, link propagation
// Fun_联动调试, and the change handling of the value and remark boxes.
#pragma once

#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/fader_knobs.h"
#include "editor/fixture_marks.h"
#include "show/editing_context.h"
#include "show/show_data.h"
#include "show/step_record.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tz58
{

class EditorSession
{
public:
    // All three must outlive the session. `settingsPath` is set.ini, which keeps the full-sync tick.
    EditorSession(ShowData &show, EditingContext &context, EditorState &state, QString settingsPath);
    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    ShowData &show;
    EditingContext &context;
    EditorState &state;
    const QString settingsPath;

    EditorView view;
    FaderKnobs knobs;
    FixtureMarks fixtures;
    std::unique_ptr<StepClipboard> stepClipboard;

    // Whether the refresh rebuilds the items of the step list. A pick in the step list is shown
    // with Keep, so the list the user is picking from stays put.
    enum class StepLists { Rebuild, Keep };

    // The editor refresh: loads fixture f's levels of the current step into the fader columns and
    // every field of the current step and program into its control. It writes no show data except
    // the levels, fades and remarks of the channels beyond f's channel count (cleared), a repeat
    // target above the current step (set to 0) and a duration of 0 (set to 10).
    void fun_灯具推杆数据赋值(int f, StepLists lists = StepLists::Rebuild);
    // The refresh for CurrentFixture, which is what every operation except a fixture click calls.
    void refresh(StepLists lists = StepLists::Rebuild)
    {
        fun_灯具推杆数据赋值(context.CurrentFixture, lists);
    }

    // Sets and shows the current step's duration; a 0 becomes 10, also in `d` itself when the
    // caller passes a StepDuration cell. LastDuration takes the result.
    void fun_时长变化显示(Integer &d);

    // Copies levels and fades of the current fixture to every linked fixture: channel `ch` only,
    // or all 20 when ch is 0 or full sync is ticked.
    void Fun_联动调试(int ch);

    // Command清除选择_Click: repaints the fixture buttons (no Selected or Linked mark left) and
    // hides all 20 fader columns. CurrentFixture keeps its value.
    void Command清除选择_Click();
    // fun_推杆数值渐变描述show: shows the first `count` fader columns and hides the others.
    void showFaderColumns(int count);

    // Value box i changed (by the user, a knob move or the clipboard): a number 0..255 moves the
    // knob, becomes channel i's level and goes to the linked fixtures; other text stores nothing.
    void valueBoxChanged(int i, const QString &text);
    // Fun推杆change: a knob move writes its level into value box i; when that changes the box's
    // text, the box's change handling follows.
    void Fun推杆change(int i, int level);
    // Remark box i changed (by the user or the refresh): the remark of the current fixture's
    // channel i, then all 20 remarks copied to every linked fixture.
    void remarkBoxChanged(int i, const QString &text);

    // The level and fade cells of channel c of fixture f in the current step.
    std::int16_t &level(int f, int c)
    {
        return show.ChannelValue(context.CurrentProgram, f, context.CurrentStep, c);
    }
    std::int16_t &fade(int f, int c)
    {
        return show.ChannelFade(context.CurrentProgram, f, context.CurrentStep, c);
    }
    // FixtureChannelCount of f, limited to the 20 channels the tables hold (0 for no fixture).
    int channelCount(int f) const;

    // "n" for 0..210 without allocating; the decimal text of any other number.
    QString numberText(int n) const;

private:
    // The numbers first..last as decimal texts (empty when last < first).
    QStringList numberList(int first, int last) const;
    // Selects entry `value` of a list of `count` entries; a value the list cannot show leaves it.
    static void selectEntry(int &index, int value, int count);

    QStringList numbers_; // "0".."210"
};

} // namespace tz58
