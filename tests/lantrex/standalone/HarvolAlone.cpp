// Uses the address-conversion header as a caller without the platform would.
#include "harvol/Harvol.h"

SInt32 HarvolAloneClose(Harvol* record) { return Harvol_Close(record); }
