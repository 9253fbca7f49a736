// EffectsModel: the whole behaviour of the 效果生成 window, without widgets. It keeps the list
// of patched fixtures in room order (ticked or not, reordered by drag or up/down, each with its
// colour in the editor's current step), the effect's settings, the preview that plays the effect
// at its real step durations, and "生成", which writes the steps into the open program.
#pragma once

#include "common/clock.h"
#include "effects/effect_player.h"
#include "effects/effect_writer.h"
#include "pictures/fixture_colour.h"

#include <vector>

namespace tz58
{

class EffectsModel
{
public:
    struct FixtureRow {
        int fixture = 0;
        bool ticked = true;
        RgbColour colour; // in the editor's current step
        QString remark;   // the fixture's remark
    };

    // Everything given must outlive the model.
    EffectsModel(ShowData &show, EditingContext &context, const Clock &clock);

    // Reads the patch again: rows keep their order and ticks, newly patched fixtures are added
    // ticked at the end (by number), unpatched ones leave; the colours follow the current step.
    // The first reading lists every patched fixture by number, all ticked.
    void reloadFixtures();
    const std::vector<FixtureRow> &rows() const { return rows_; }
    void setTicked(int row, bool ticked);
    // Moves a row to another place (a drag, or up and down by one); false when either is out of
    // range.
    bool moveRow(int from, int to);
    // The ticked fixtures in their order.
    std::vector<int> tickedFixtures() const;

    const EffectSettings &settings() const { return settings_; }
    void setSettings(const EffectSettings &settings);
    // A new effect, with the settings that suit it for the ticked fixtures.
    void chooseEffect(EffectKind kind);

    // The program "生成" writes into: the one open in the editor.
    int program() const { return context_.CurrentProgram; }
    // What a "生成" now would do: steps needed and free, or why it would be refused.
    EffectOutcome check() const;

    // The preview: plays the effect as it would be written, from the start.
    void play();
    void stop();
    bool playing() const { return playing_; }
    // The ticked fixtures' colours at this moment (the current step's colours when not playing),
    // and the step shown (1-based; 0 when not playing).
    std::vector<RgbColour> swatches() const;
    int previewStep() const;
    // Between two moments: the next change of the preview's steps, in ms from now (for the
    // window's timer); the time to the end of the step when it does not fade.
    qint64 msToNextStep() const;
    // While playing: the frame being shown, for the live preview. False when not playing.
    bool fillLiveFrame(PreviewFrame &frame) const;

    // "生成": writes the effect into the open program. The preview stops.
    EffectOutcome generate();

    const EffectPlayer &player() const { return player_; }

private:
    void regenerate();
    EffectPlayer::Position now() const;

    ShowData &show_;
    EditingContext &context_;
    const Clock &clock_;
    FixtureColours colours_;
    std::vector<FixtureRow> rows_;
    bool loaded_ = false;
    EffectSettings settings_;
    EffectPlayer player_;
    bool playing_ = false;
    qint64 startMs_ = 0;
};

} // namespace tz58
