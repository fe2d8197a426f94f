// Uses the address-dictionary header as a caller without the platform would.
#include "lantrex/engine/Lantrex.h"

static_assert(sizeof(KestraSearch) == 844);

SInt32 LantrexAloneOpen(PLantrex* record) { return Lantrex_Open(record); }
