#pragma once
// Text justification as TextEdit, text traits and the theme take it.

#include "platform/core/MacTypes.h"

enum : SInt16 { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2 };
