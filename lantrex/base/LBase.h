#pragma once
// The whole base library of the two dictionary engines, in namespace lbase.

#include "lantrex/base/ByteOrder.h"
#include "lantrex/base/EngineConfig.h"
#include "lantrex/base/FixedBlock.h"
#include "lantrex/base/Itaiji.h"
#include "lantrex/base/LErr.h"
#include "lantrex/base/References.h"
#include "lantrex/base/SCBitVector.h"
#include "lantrex/base/SJisCType.h"
#include "lantrex/base/SJisConvert.h"
#include "lantrex/base/SJisString.h"
#include "lantrex/base/ShareFILE.h"
#include "lantrex/base/Sorts.h"
#include "lantrex/base/VArray.h"
#include "lantrex/base/WildMatch.h"
