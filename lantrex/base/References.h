#pragma once
// 32-bit references in the byte-packed caller records. The records keep their 4-byte pointer
// fields; the library keeps, per record (by its address), what each reference stands for.
//
// One rule for every reference: a number is handed out once for a record address and never
// again, not after its release and not after the record is closed and opened anew; once
// released it resolves to null. Each scope numbers from its own range, so a reference of one
// scope never resolves as another's.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lbase {

enum RefScope : std::uint8_t {
    kRefCaller,   // a pointer the caller gave: valid until the record is closed
    kRefEngine,   // the engine and search context: valid until the record is opened again or closed
    kRefResults,  // result texts and arrays: valid until the next search, compaction or close
};

// The references of one record. Not locked: a record is used from one thread at a time.
class RecordReferences {
public:
    RecordReferences();

    // A new reference for `address` (0 for null, when memory runs out or when the scope has
    // used up its numbers). A caller's address still held keeps its reference.
    std::uint32_t Make(const void* address, RefScope scope);
    std::uint32_t Publish(const void* address) { return Make(address, kRefResults); }
    const void* Resolve(std::uint32_t reference) const;
    const void* ResolveIn(std::uint32_t reference, RefScope scope) const;
    void Release(RefScope scope);
    void ReleasePublished() { Release(kRefResults); }
    void ReleaseAll();

private:
    struct Span {
        std::uint32_t end;   // one past the scope's last number
        std::uint32_t base;  // number of items[0]; numbers below it are released
        std::vector<const void*> items;
    };
    Span mSpans[3];
    std::unordered_map<const void*, std::uint32_t> mCallerRefs;
};

// The registry of all records, locked. The object of a record stays at its address until the
// process ends; closing a record releases everything it holds but keeps its numbering.
RecordReferences* Ref_Find(const void* record);
RecordReferences* Ref_Get(const void* record);  // creates it; null when memory runs out
std::uint32_t Ref_Make(const void* record, const void* address, RefScope scope);
void* Ref_Resolve(const void* record, std::uint32_t reference);
void* Ref_ResolveIn(const void* record, std::uint32_t reference, RefScope scope);
void Ref_Release(const void* record, RefScope scope);
void Ref_Close(const void* record);

}  // namespace lbase
