// The live frame of the edited step.
#include "preview/live_frame.h"

#include <algorithm>

namespace tz58
{

LiveFrame::LiveFrame(const ShowData &show, const EditingContext &context, const EditorModeAccess &mode,
                     PreviewFrame &frame, CommandSink queueCommand)
    : show_(show), context_(context), mode_(mode), frame_(frame), queueCommand_(std::move(queueCommand))
{
}

bool LiveFrame::Fun_LiveFrame()
{
    if (mode_.editorMode() != EditorModeEditing)
        return false;
    if (source_) {
        frame_.clear();
        if (source_(frame_)) {
            Fun_SendPreviewFrame(frame_, show_, queueCommand_);
            return true;
        }
    }
    buildFrame();
    if (fonts_)
        for (int f = 1; f <= FixtureCount; ++f)
            if (bold_[std::size_t(f)] && fonts_->isBold(f) != *bold_[std::size_t(f)])
                fonts_->setBold(f, *bold_[std::size_t(f)]);
    Fun_SendPreviewFrame(frame_, show_, queueCommand_);
    return true;
}

void LiveFrame::buildFrame()
{
    frame_.clear();
    bold_.fill(std::nullopt);
    const int p = context_.CurrentProgram;
    const int s = context_.CurrentStep;
    // The editor keeps program and step within the tables; a step number that damaged data
    // pushed past the storage reads as a step whose levels are all 0.
    const bool inTables = LevelTable::inRange(p, 1, s, 1);
    for (int f = 1; f <= FixtureCount; ++f) {
        if (!show_.isPatched(f))
            continue;
        const int start = show_.FixtureStartAddress[f];
        // A channel count above 20 can only come from a damaged image; the levels stop at 20.
        const int channels = std::min<int>(show_.FixtureChannelCount[f], ChannelsPerFixture);
        long sum = 0;
        for (int j = 1; j <= channels; ++j) {
            const Long level = inTables ? show_.ChannelValue(p, f, s, j) : 0;
            frame_.set(start + j - 1, level);
            sum += level;
        }
        bold_[std::size_t(f)] = sum > 0;
    }
}

} // namespace tz58
