/*
 * Gives out 32-bit numbers that stand for addresses, kept separately for each record. Each record
 * has three spans, one per scope, where a number is the span's base plus an index into its items.
 * Releasing a scope moves the base past the used numbers, so old ones no longer resolve. The Ref_
 * functions find a record's object in one global map and do their work under its lock.
 */
#include "lantrex/base/References.h"

#include <memory>
#include <mutex>
#include <new>

namespace lbase {

namespace {

// Number ranges of the scopes: [first, end).
constexpr std::uint32_t kCallerFirst = 1;
constexpr std::uint32_t kEngineFirst = 0x01000000;
constexpr std::uint32_t kResultsFirst = 0x10000000;
constexpr std::uint32_t kResultsEnd = 0xFFFFFFFF;

// Records may live on different threads; the map of records is all they share.
std::mutex gLock;
// The map is never destroyed, so it stays usable while static objects are torn down at exit.
std::unordered_map<const void*, std::unique_ptr<RecordReferences>>& Records()
{
    static auto* records = new std::unordered_map<const void*, std::unique_ptr<RecordReferences>>();
    return *records;
}

}  // namespace

// The spans must follow the order of RefScope, which indexes them, and ascend without gaps, which
// Resolve relies on. Starting at 1 leaves 0 free to mean null.
RecordReferences::RecordReferences()
    : mSpans{{kEngineFirst, kCallerFirst, {}}, {kResultsFirst, kEngineFirst, {}}, {kResultsEnd, kResultsFirst, {}}}
{
}

// Only the caller scope looks for an address it already holds; in the other scopes the same
// address gets a new number each time.
std::uint32_t RecordReferences::Make(const void* address, RefScope scope)
{
    if (!address) return 0;
    Span& span = mSpans[scope];
    try {
        if (scope == kRefCaller) {
            auto it = mCallerRefs.find(address);
            if (it != mCallerRefs.end()) return it->second;
        }
        // The numbers left from base to end must exceed the items held, or the next one would run
        // into the following scope.
        if (span.end - span.base <= span.items.size()) return 0;
        span.items.push_back(address);
        auto reference = static_cast<std::uint32_t>(span.base + (span.items.size() - 1));
        if (scope == kRefCaller) {
            try {
                mCallerRefs.emplace(address, reference);
            } catch (...) {
                span.items.back() = nullptr;  // the number stays used, naming nothing
                return 0;
            }
        }
        return reference;
    } catch (...) {
        return 0;
    }
}

const void* RecordReferences::Resolve(std::uint32_t reference) const
{
    // The first span ending above the reference is the only one that can own it, so the search
    // stops there either way.
    for (const Span& span : mSpans)
        if (reference < span.end) {
            std::uint32_t i = reference - span.base;
            return reference >= span.base && i < span.items.size() ? span.items[i] : nullptr;
        }
    return nullptr;
}

const void* RecordReferences::ResolveIn(std::uint32_t reference, RefScope scope) const
{
    const Span& span = mSpans[scope];
    // A number from another scope is refused: 0x01000005 asked for as kRefCaller gives null.
    if (reference >= span.end || reference < span.base) return nullptr;
    std::uint32_t i = reference - span.base;
    return i < span.items.size() ? span.items[i] : nullptr;
}

void RecordReferences::Release(RefScope scope)
{
    Span& span = mSpans[scope];
    // After two references from base 1 the base becomes 3, so 1 and 2 are dead and the next number
    // is 3.
    span.base = static_cast<std::uint32_t>(span.base + span.items.size());
    span.items.clear();
    if (scope == kRefCaller) mCallerRefs.clear();
}

void RecordReferences::ReleaseAll()
{
    for (RefScope scope : {kRefCaller, kRefEngine, kRefResults}) {
        Release(scope);
        // clear() keeps the vector's capacity; swapping with an empty one gives the memory back.
        std::vector<const void*>().swap(mSpans[scope].items);
    }
    std::unordered_map<const void*, std::uint32_t>().swap(mCallerRefs);
}

RecordReferences* Ref_Find(const void* record)
{
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Records().find(record);
    // The pointer outlives the lock because entries are never erased and the object does not move
    // when the map grows.
    return it == Records().end() ? nullptr : it->second.get();
}

RecordReferences* Ref_Get(const void* record)
{
    if (!record) return nullptr;
    std::lock_guard<std::mutex> lock(gLock);
    try {
        std::unique_ptr<RecordReferences>& slot = Records()[record];
        if (!slot) slot = std::make_unique<RecordReferences>();
        return slot.get();
    } catch (...) {
        return nullptr;
    }
}

std::uint32_t Ref_Make(const void* record, const void* address, RefScope scope)
{
    if (!record || !address) return 0;
    // Ref_Get takes gLock itself and the mutex is not recursive, so this call must come before the
    // lock below.
    RecordReferences* refs = Ref_Get(record);
    if (!refs) return 0;
    std::lock_guard<std::mutex> lock(gLock);
    return refs->Make(address, scope);
}

void* Ref_Resolve(const void* record, std::uint32_t reference)
{
    if (!record || reference == 0) return nullptr;
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Records().find(record);
    return it == Records().end() ? nullptr : const_cast<void*>(it->second->Resolve(reference));
}

void* Ref_ResolveIn(const void* record, std::uint32_t reference, RefScope scope)
{
    if (!record || reference == 0) return nullptr;
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Records().find(record);
    return it == Records().end() ? nullptr : const_cast<void*>(it->second->ResolveIn(reference, scope));
}

void Ref_Release(const void* record, RefScope scope)
{
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Records().find(record);
    if (it != Records().end()) it->second->Release(scope);
}

void Ref_Close(const void* record)
{
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Records().find(record);
    // The entry stays in the map: erasing it would restart the numbering at 1 when the record is
    // opened again.
    if (it != Records().end()) it->second->ReleaseAll();
}

}  // namespace lbase
