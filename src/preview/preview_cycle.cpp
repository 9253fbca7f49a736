// The preview cycle of the scheduler.
#include "preview/preview_cycle.h"

namespace tz58
{

PreviewCycle::PreviewCycle(const ShowData &show, const EditingContext &context, EditorModeAccess &mode,
                           const CommandSink &queueCommand, RunHost &runHost)
    : live_(show, context, mode, frame_, queueCommand),
      run_(show, context, mode, frame_, queueCommand, runHost)
{
}

} // namespace tz58
