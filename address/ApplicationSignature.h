#pragma once
// The program's creator code: every file it writes as its own carries it (the address file, the
// preferences, card files, the net-print order). The application gives it to the platform at
// start-up (app/ApplicationFacts.h).

#include "platform/core/MacTypes.h"

inline constexpr OSType kApplicationCreator = 'QM05';
