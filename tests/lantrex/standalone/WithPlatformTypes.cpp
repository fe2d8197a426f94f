// Application code includes the platform's types and both library headers together; the
// libraries' types are the platform's own, so records and results pass between them as they are.
#include <type_traits>

#include "harvol/Harvol.h"
#include "lantrex/engine/Lantrex.h"
#include "platform/core/MacTypes.h"

static_assert(std::is_same_v<Boolean, unsigned char>);
static_assert(std::is_same_v<SInt8, std::int8_t> && std::is_same_v<UInt8, std::uint8_t>);
static_assert(std::is_same_v<SInt16, std::int16_t> && std::is_same_v<UInt16, std::uint16_t>);
static_assert(std::is_same_v<SInt32, std::int32_t> && std::is_same_v<UInt32, std::uint32_t>);
static_assert(std::is_same_v<SInt64, std::int64_t> && std::is_same_v<UInt64, std::uint64_t>);

OSErr WithPlatformTypesOpenResult(const PLantrex& record) { return record.openResult; }
