// The one header the program includes: the device's Win32-shaped types, constants and calls.
#pragma once

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/shell.h"
#include "platform/system/system.h"
#include "platform/text/text.h"
#include "platform/win_types.h"
#include "platform/window/window.h"
