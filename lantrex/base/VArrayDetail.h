#pragma once
// Growth rules shared by the three arrays.

#include <cstdint>
#include <cstring>

namespace lbase::detail {

// Writes the storage address into the owner's pointer variable.
inline void Publish(void* owner, void* storage)
{
    if (owner) std::memcpy(owner, &storage, sizeof storage);
}

// Storage grows in whole steps, and only when the capacity does not exceed index + 1.
inline bool NeedsGrowth(std::uint32_t capacity, std::uint32_t index)
{
    return capacity <= static_cast<std::uint64_t>(index) + 1;
}

inline std::uint64_t GrownCapacity(std::uint32_t capacity, std::uint32_t step, std::uint32_t index)
{
    std::uint64_t add = ((static_cast<std::uint64_t>(index) - capacity + 1) / step + 1) * step;
    return capacity + add;
}

// Whether count elements of size bytes can be expressed in 32 bits.
inline bool FitsBytes(std::uint64_t count, std::uint64_t size)
{
    return count <= UINT32_MAX && count * size <= UINT32_MAX;
}

}  // namespace lbase::detail
