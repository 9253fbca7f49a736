// The editor refresh, the duration display, link propagation and the box change handling.
#include "editor/editor_session.h"

#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"

#include <algorithm>
#include <utility>

namespace tz58
{

namespace
{
constexpr int MinDuration = 1;
constexpr int MaxDuration = 250;
// The repeat-count list runs from 0 to MaxRepeatCount inclusive, hence the extra entry.
constexpr int RepeatCountEntries = EditorText::MaxRepeatCount + 1;
constexpr int RunModeEntries = 2;
constexpr int TriggerEntries = 3;
constexpr int BassModeEntries = 4;
} // namespace

EditorSession::EditorSession(ShowData &show_, EditingContext &context_, EditorState &state_,
                             QString settingsPath_)
    : show(show_), context(context_), state(state_), settingsPath(std::move(settingsPath_)),
      stepClipboard(std::make_unique<StepClipboard>())
{
    // The texts "0" up to StepStorageBound are made once, so numberText() and numberList() can
    // hand out stored strings.
    numbers_.reserve(StepStorageBound + 1);
    for (int n = 0; n <= StepStorageBound; ++n)
        numbers_.append(QString::number(n));
    view.copyCountText = QString::fromUtf8(EditorText::InitialCopyCount);
}

QString EditorSession::numberText(int n) const
{
    return n >= 0 && n < numbers_.size() ? numbers_.at(n) : QString::number(n);
}

QStringList EditorSession::numberList(int first, int last) const
{
    if (last < first)
        return {};
    // A range inside the cache is a slice of it: numberList(1, 5) is numbers_.mid(1, 5), giving
    // "1".."5".
    if (first >= 0 && last < numbers_.size())
        return numbers_.mid(first, last - first + 1);
    QStringList list;
    for (int n = first; n <= last; ++n)
        list.append(QString::number(n));
    return list;
}

void EditorSession::selectEntry(int &index, int value, int count)
{
    // A value the list cannot show leaves `index` as it was. That is the previous selection, or
    // the -1 a caller has just set.
    if (value >= 0 && value < count)
        index = value;
}

int EditorSession::channelCount(int f) const
{
    if (f < 1 || f > FixtureCount)
        return 0;
    return std::clamp<int>(show.FixtureChannelCount[f], 0, ChannelsPerFixture);
}

void EditorSession::fun_灯具推杆数据赋值(int f, StepLists lists)
{
    const int p = context.CurrentProgram;
    const int s = context.CurrentStep;
    const int cf = context.CurrentFixture;
    // An out-of-range fixture or current fixture falls back to fixture 0.
    const int fixture = f >= 0 && f <= FixtureCount ? f : 0;
    const int current = cf >= 0 && cf <= FixtureCount ? cf : 0;

    for (int i = 1; i <= ChannelsPerFixture; ++i) {
        FaderColumnView &column = view.faders[std::size_t(i)];
        if (show.FixtureChannelCount[fixture] < i) {
            // Channels the fixture does not have hold nothing; the column is hidden anyway.
            show.ChannelValue(p, fixture, s, i) = 0;
            show.ChannelFade(p, fixture, s, i) = 0;
            show.ChannelRemark[current][i].clear();
        } else {
            const int value = show.ChannelValue(p, fixture, s, i);
            knobs.Fun_SetKnobValue(i, value);
            column.valueText = numberText(value);
        }
        // The fade tick and the remark come from the current fixture, while the levels above come
        // from `f`.
        column.fadeTicked = show.ChannelFade(p, current, s, i) == 1;
        // The remark box reacts only when its text really changes.
        if (column.remark != show.ChannelRemark[current][i])
            remarkBoxChanged(i, show.ChannelRemark[current][i]);
    }

    const int count = show.ProgramStepCount[p];
    view.stepCountText = QStringLiteral("共%1步").arg(count);
    if (lists == StepLists::Rebuild)
        view.stepItems = numberList(1, count);
    view.currentStepText = numberText(s);

    selectEntry(view.runModeIndex, show.ProgramRunMode[p], RunModeEntries);
    selectEntry(view.triggerIndex, show.ProgramTrigger[p], TriggerEntries);
    // The show's own StepDuration cell is passed, so a stored 0 becomes 10 in the show.
    fun_时长变化显示(show.StepDuration[p][s]);
    selectEntry(view.repeatCountIndex, show.StepRepeatCount[p][s], RepeatCountEntries);
    // The repeat targets always follow the step shown, also after a pick in the step list.
    view.repeatStepItems = numberList(0, s);
    // The index is cleared first, so a target the new list cannot show leaves nothing selected.
    view.repeatStepIndex = -1;
    // Only steps 0..s can be targets. For example, at step 3 a stored target of 5 is set to 0 and
    // the list is "0".."3".
    if (show.StepRepeatToStep[p][s] > s)
        show.StepRepeatToStep[p][s] = 0;
    selectEntry(view.repeatStepIndex, show.StepRepeatToStep[p][s], int(view.repeatStepItems.size()));

    if (view.triggerIndex == EditorText::BassTriggerIndex) {
        // The stored value indexes this list of later steps. For example, with s = 2 and count = 6
        // the items are "3".."6", and a stored 1 selects "4".
        view.bassOverlayItems = numberList(s + 1, count);
        view.bassOverlayIndex = -1;
        selectEntry(view.bassOverlayIndex, show.StepBassOverlayIndex[p][s],
                    int(view.bassOverlayItems.size()));
        selectEntry(view.bassModeIndex, show.StepBassMode[p][s], BassModeEntries);
        view.bassVisible = true;
    } else {
        view.bassVisible = false;
    }
}

void EditorSession::fun_时长变化显示(Integer &d)
{
    // A 0 in the caller's cell is replaced there too, so the caller sees 10 afterwards.
    if (d == 0)
        d = 10;
    const Integer duration = d;
    show.StepDuration[context.CurrentProgram][context.CurrentStep] = duration;
    // The scroll bar only goes from 1 to 250; a longer duration read from a file still shows in
    // the box and the label.
    view.durationScroll = std::clamp<int>(duration, MinDuration, MaxDuration);
    view.durationText = numberText(duration);
    // The label shows duration / 10 with one decimal, then the seconds sign: 25 shows as "2.5秒".
    view.durationSeconds = QString::number(duration / 10.0, 'f', 1) + QStringLiteral("秒");
    state.LastDuration = duration;
}

void EditorSession::Fun_联动调试(int ch)
{
    const int cf = context.CurrentFixture;
    if (cf < 0 || cf > FixtureCount)
        return;
    for (int k = 1; k <= FixtureCount; ++k) {
        if (!fixtures.isLinked(k))
            continue;
        for (int j = 1; j <= ChannelsPerFixture; ++j) {
            // With full sync ticked or ch 0, all 20 channels are copied; otherwise only channel
            // ch.
            if (state.FullSync || ch == 0 || j == ch) {
                level(k, j) = level(cf, j);
                fade(k, j) = fade(cf, j);
            }
        }
    }
}

void EditorSession::Command清除选择_Click()
{
    // This repaints the fixture buttons and leaves CurrentFixture as it is.
    fixtures.fun_灯具颜色变化(show);
    showFaderColumns(0);
}

void EditorSession::showFaderColumns(int count)
{
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        view.faders[std::size_t(i)].shown = i <= count;
}

void EditorSession::valueBoxChanged(int i, const QString &text)
{
    if (i < 1 || i > ChannelsPerFixture)
        return;
    // The box keeps whatever was typed, even text that is then rejected and stores no level.
    view.faders[std::size_t(i)].valueText = text;
    const auto value = parseBoxNumber(text);
    if (!value || *value < 0 || *value > FaderGeometry::MaxLevel)
        return;
    // The knob goes where the stored (rounded) level belongs, so that it reads back as that level.
    const auto stored = std::int16_t(roundHalfEven(*value));
    knobs.Fun_SetKnobValue(i, stored);
    const int cf =
        context.CurrentFixture >= 0 && context.CurrentFixture <= FixtureCount ? context.CurrentFixture : 0;
    // An out-of-range current fixture writes into fixture 0.
    level(cf, i) = stored;
    // Only channel i goes to the linked fixtures, unless full sync is ticked.
    Fun_联动调试(i);
}

void EditorSession::Fun推杆change(int i, int levelValue)
{
    if (i < 1 || i > ChannelsPerFixture)
        return;
    const QString text = numberText(levelValue);
    // When the box already shows this level, nothing is stored or propagated again.
    if (view.faders[std::size_t(i)].valueText != text)
        valueBoxChanged(i, text);
}

void EditorSession::remarkBoxChanged(int i, const QString &text)
{
    const int cf = context.CurrentFixture;
    if (i < 1 || i > ChannelsPerFixture || cf < 0 || cf > FixtureCount)
        return;
    view.faders[std::size_t(i)].remark = text;
    show.ChannelRemark[cf][i] = text;
    // Every linked fixture gets all 20 of the current fixture's remarks, not only remark i.
    for (int k = 1; k <= FixtureCount; ++k)
        if (fixtures.isLinked(k))
            for (int j = 1; j <= ChannelsPerFixture; ++j)
                show.ChannelRemark[k][j] = show.ChannelRemark[cf][j];
}

} // namespace tz58
