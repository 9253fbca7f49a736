// Test helpers of the editor tests: a show with its context and editor state, a loaded
// ProgramEditor whose set.ini lives in a temporary folder, and programs whose steps carry
// recognisable levels and fields.
#pragma once

#include "editor/program_editor.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

namespace tz58::testing
{

// Marks of step s of a built program: the level of fixture 1 channel 1 is s, that of fixture 56
// channel 20 is 255 - s with fade s % 2; the fields differ from the levels.
inline int levelMark(int s)
{
    return s;
}
inline int durationMark(int s)
{
    return 250 - s;
}

inline void buildProgram(ShowData &show, int p, int count)
{
    show.ProgramStepCount[p] = Integer(count);
    for (int s = 1; s <= count; ++s) {
        show.ChannelValue(p, 1, s, 1) = std::int16_t(levelMark(s));
        show.ChannelValue(p, 56, s, 20) = std::int16_t(255 - levelMark(s));
        show.ChannelFade(p, 56, s, 20) = std::int16_t(s % 2);
        show.StepDuration[p][s] = Integer(durationMark(s));
        show.StepRepeatToStep[p][s] = Integer(s - 1);
        show.StepRepeatCount[p][s] = Integer(s % 21);
        show.StepBassMode[p][s] = Integer(s % 4);
        show.StepBassOverlayIndex[p][s] = Integer(s % 7 + 1);
    }
}

inline void patchFixture(ShowData &show, int f, int address, int channels, const QString &remark = {})
{
    show.FixtureStartAddress[f] = Integer(address);
    show.FixtureChannelCount[f] = Integer(channels);
    show.FixtureRemark[f] = remark;
}

// Levels of fixture 1 channel 1 of steps 1..last.
inline QList<int> levelMarks(const ShowData &show, int p, int last)
{
    QList<int> marks;
    for (int s = 1; s <= last; ++s)
        marks.append(show.ChannelValue(p, 1, s, 1));
    return marks;
}

inline QList<int> durations(const ShowData &show, int p, int last)
{
    QList<int> list;
    for (int s = 1; s <= last; ++s)
        list.append(show.StepDuration[p][s]);
    return list;
}

inline QList<int> repeatTargets(const ShowData &show, int p, int last)
{
    QList<int> list;
    for (int s = 1; s <= last; ++s)
        list.append(show.StepRepeatToStep[p][s]);
    return list;
}

struct EditorFixture {
    QTemporaryDir dir;
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    EditorState state;
    std::unique_ptr<ProgramEditor> editor;

    EditorFixture()
    {
        editor = std::make_unique<ProgramEditor>(*show, context, state, settingsPath());
        editor->windowLoaded();
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("set.ini")); }
    const EditorView &view() const { return editor->view(); }

    // Opens program p on step `step` (after the entry operation has put it on step 1).
    void open(int p, int step = 1)
    {
        editor->Fun_OpenProgramEditor(QStringLiteral("无低音程序 %1").arg(p), p);
        for (int s = 1; s < step; ++s)
            editor->steps().nextStep();
    }
    // Patches fixture f and selects it with a left click.
    void select(int f, int channels, int address = 1)
    {
        patchFixture(*show, f, address, channels);
        editor->patch().fixtureClicked(f);
    }
};

} // namespace tz58::testing
