#pragma once
// The parts of the base library that this library is built on (its own linked copy).

#include "lantrex/base/ByteOrder.h"
#include "lantrex/base/LErr.h"
#include "lantrex/base/ShareFILE.h"
#include "lantrex/base/VArray.h"
#include "lantrex/base/FixedBlock.h"
#include "lantrex/base/Sort.h"
#include "lantrex/base/SJisString.h"
#include "lantrex/base/SJisCType.h"
#include "lantrex/base/SJisConvert.h"
#include "lantrex/base/Itaiji.h"
#include "lantrex/base/Wildcard.h"
