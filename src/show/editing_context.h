// What is being edited, shared by the scene window and the editor windows but not part of the
// show, and the request with which the scene window asks for a program to be opened for editing.
#pragma once

#include "show/show_data.h"

#include <QString>

namespace tz58
{

struct EditingContext {
    Integer CurrentScene = 0;
    Integer CurrentProgram = 0;
    Integer CurrentStep = 0;    // 0 = the program has no step
    Integer CurrentFixture = 0; // 0 = none
};

// A request to open a program in the editor, as the scene window makes it. Fixed and effect
// scenes ask for the program's external trigger to be reset to 0 after opening.
struct OpenProgramRequest {
    QString title;
    int program = 0;
    bool resetTrigger = false;
};

} // namespace tz58
