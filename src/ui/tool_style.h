// The look every window of the tool is drawn in.
#pragma once

namespace tz58
{

// Makes Qt's Fusion style the application's style, on every system. The tool tells things apart
// by the colours it gives its buttons (the selected scene in green, each fixture in its colour);
// Windows' native theme draws push buttons from the system theme and leaves their palette unused,
// so there those colours would not show. Linux already gets Fusion by default. Needs a
// QApplication; does nothing when Fusion is already in use.
void useToolStyle();

} // namespace tz58
