// A window source that includes only what is below it.
#include "platform/gdi/gdi.h"
#include "platform/machine/machine.h"
#include "platform/win_types.h"
