// Whether a standard stream goes to a terminal (a console window on Windows).
#pragma once

namespace tz58::platform
{

bool standardErrorIsTerminal();

} // namespace tz58::platform
