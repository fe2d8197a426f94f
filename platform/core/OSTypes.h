#pragma once
#include <string>

#include "platform/core/MacTypes.h"

// 'QMAD' -> "QMAD", for messages and logs; bytes outside printable ASCII become '?'.
std::string OSTypeToString(OSType type);
