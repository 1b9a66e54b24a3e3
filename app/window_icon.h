// The program's icon on the desktop, drawn from its art at run time: the open book of the pop-up
// caption's icon, as the installed desktop icons show it.
#pragma once

#include "platform/winapi.h"

namespace qvdict::app {

// Cuts the book out of the resource module's caption icon bitmap (its ground made transparent),
// enlarges it four times and makes it the program's icon (deviceSetProgramIcon). Does nothing
// when the bitmap is missing.
void setProgramIconFromArt(HMODULE resourceModule);

}  // namespace qvdict::app
