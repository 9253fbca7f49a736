// The behaviour of the 效果生成 window.
#include "effects/effects_model.h"

#include <algorithm>

namespace tz58
{

// Only stores the references. The row list stays empty, and loaded_ false, until the first
// reloadFixtures, which also picks the first default settings.
EffectsModel::EffectsModel(ShowData &show, EditingContext &context, const Clock &clock)
    : show_(show), context_(context), clock_(clock)
{
}

void EffectsModel::reloadFixtures()
{
    // The colour lookup is brought in line with the show before stepColour below reads from it.
    colours_.sync(show_);
    std::vector<FixtureRow> rows;
    // Indexed by fixture number, 1 to FixtureCount, so it has one extra slot and slot 0 is unused.
    std::array<bool, FixtureCount + 1> listed{};
    // Old rows keep their order and tick for as long as their fixture is still patched. Rows for
    // unpatched fixtures are dropped here.
    for (const FixtureRow &row : rows_) {
        if (!show_.isPatched(row.fixture))
            continue;
        rows.push_back(row);
        listed[std::size_t(row.fixture)] = true;
    }
    // Patched fixtures not yet listed are added ticked, by number. On the first call rows_ is
    // empty, so every patched fixture is added this way.
    for (int f = 1; f <= FixtureCount; ++f)
        if (show_.isPatched(f) && !listed[std::size_t(f)])
            rows.push_back({f, true, {}, {}});
    // Remark and colour are refreshed for every row, kept or new. A fixture with no colour at the
    // current step gets a default RgbColour.
    for (FixtureRow &row : rows) {
        row.remark = show_.FixtureRemark[std::size_t(row.fixture)];
        row.colour = colours_.stepColour(show_, context_.CurrentProgram, row.fixture, context_.CurrentStep)
                         .value_or(RgbColour{});
    }
    rows_ = std::move(rows);
    // Defaults are taken only once, from the number of fixtures ticked at the first reading. Later
    // reloads keep whatever settings the window has set.
    if (!loaded_) {
        loaded_ = true;
        settings_ = defaultSettings(settings_.kind, int(tickedFixtures().size()), settings_);
    }
    regenerate();
}

void EffectsModel::setTicked(int row, bool ticked)
{
    // An out-of-range row, or a tick that is unchanged, returns without regenerating the preview.
    if (row < 0 || row >= int(rows_.size()) || rows_[std::size_t(row)].ticked == ticked)
        return;
    rows_[std::size_t(row)].ticked = ticked;
    regenerate();
}

bool EffectsModel::moveRow(int from, int to)
{
    const int n = int(rows_.size());
    if (from < 0 || from >= n || to < 0 || to >= n)
        return false;
    // Moving a row onto itself counts as success but skips the regeneration.
    if (from == to)
        return true;
    // The row is copied before the erase. `to` is its final index: for rows [3,5,7], moveRow(0,2)
    // erases to [5,7], then inserts at 2 to give [5,7,3].
    const FixtureRow row = rows_[std::size_t(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, row);
    regenerate();
    return true;
}

std::vector<int> EffectsModel::tickedFixtures() const
{
    std::vector<int> out;
    for (const FixtureRow &row : rows_)
        if (row.ticked)
            out.push_back(row.fixture);
    return out;
}

void EffectsModel::setSettings(const EffectSettings &settings)
{
    settings_ = settings;
    regenerate();
}

void EffectsModel::chooseEffect(EffectKind kind)
{
    setSettings(defaultSettings(kind, int(tickedFixtures().size()), settings_));
}

EffectOutcome EffectsModel::check() const
{
    EffectOutcome out;
    const int p = context_.CurrentProgram;
    // Needed and free are filled in before any test, so every outcome, refused or not, carries
    // both counts.
    out.needed = settings_.totalSteps();
    out.free = freeSteps(show_, p, settings_.placement);
    if (p < 1 || p > ProgramCount) {
        out.problem = EffectProblem::NoProgram;
        return out;
    }
    out.settingsProblem = checkSettings(settings_);
    if (out.settingsProblem != EffectSettingsProblem::None) {
        out.problem = EffectProblem::Settings;
        return out;
    }
    if (out.needed > out.free) {
        out.problem = EffectProblem::TooManySteps;
        return out;
    }
    // The preview is empty, yet no earlier test failed. A one-step, one-cycle probe with no base
    // reruns generation only to learn its problem. If that problem is None, the outcome stays ok.
    if (player_.isEmpty()) {
        // The generation itself said why (no fixture, no moving head).
        const std::vector<int> ticked = tickedFixtures();
        EffectSettings probe = settings_;
        probe.stepsPerCycle = 1;
        probe.cycles = 1;
        out.problem = generateEffect(show_, {}, ticked, probe).problem;
    }
    return out;
}

void EffectsModel::regenerate()
{
    const std::vector<int> ticked = tickedFixtures();
    // The base depends on the placement and on the editor's current or last step, so the preview
    // follows the editor. The generation's problem is dropped here and recovered by check().
    EffectGeneration g =
        generateEffect(show_, effectBase(show_, context_, settings_.placement), ticked, settings_);
    player_.setSteps(std::move(g.steps));
    if (player_.isEmpty())
        playing_ = false;
}

void EffectsModel::play()
{
    // Regenerating first makes the preview start from the editor's step as it is now. now()
    // measures the elapsed time from startMs_.
    regenerate();
    playing_ = !player_.isEmpty();
    startMs_ = clock_.nowMs();
}

void EffectsModel::stop()
{
    playing_ = false;
}

EffectPlayer::Position EffectsModel::now() const
{
    return player_.positionAt(clock_.nowMs() - startMs_);
}

std::vector<RgbColour> EffectsModel::swatches() const
{
    std::vector<RgbColour> out;
    const EffectPlayer::Position at = now();
    // One buffer serves every fixture, and only its first channelCount() levels are passed on for
    // each.
    std::array<Long, ChannelsPerFixture> levels{};
    for (const FixtureRow &row : rows_) {
        if (!row.ticked)
            continue;
        // When not playing, each ticked row shows the colour it has in the editor's current step.
        if (!playing_) {
            out.push_back(row.colour);
            continue;
        }
        const FixtureChannelRoles &roles = colours_.roles(row.fixture);
        player_.levels(at, row.fixture, roles.channelCount(), levels.data());
        out.push_back(roles.colour(std::span<const Long>(levels.data(), std::size_t(roles.channelCount()))));
    }
    return out;
}

int EffectsModel::previewStep() const
{
    // The player's step is 0-based but shown 1-based, so 0 is free to mean "not playing".
    return playing_ ? now().step + 1 : 0;
}

qint64 EffectsModel::msToNextStep() const
{
    const EffectPlayer::Position at = now();
    // Kept at 1 ms or more, so the caller's timer never gets a zero or negative delay.
    return std::max<qint64>(1, at.stepMs - at.intoMs);
}

bool EffectsModel::fillLiveFrame(PreviewFrame &frame) const
{
    if (!playing_)
        return false;
    player_.fillFrame(show_, now(), frame);
    return true;
}

EffectOutcome EffectsModel::generate()
{
    stop();
    // The editor may have changed the step the effect starts from since the last preview.
    regenerate();
    const EffectOutcome checked = check();
    if (!checked.ok())
        return checked;
    // The steps written are exactly the preview's steps, regenerated just above. Reloading
    // afterwards makes the colours follow the current step that writeEffectSteps moved, and
    // regenerates again.
    const EffectOutcome out = writeEffectSteps(show_, context_, settings_.placement, player_.steps());
    reloadFixtures();
    return out;
}

} // namespace tz58
