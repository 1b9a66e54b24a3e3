// A GDI header that reaches up into the text layer: the layer check must report it.
#pragma once

#include "platform/text/text.h"
