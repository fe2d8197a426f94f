#pragma once
// 32-bit references in the byte-packed caller records. The records keep their 4-byte pointer
// fields; the library keeps, per record (by its address), what each reference stands for.

#include "lantrex/base/LTypes.h"

namespace harvol {

enum RefScope : UInt8 {
    kRefCaller,   // a pointer the caller gave: valid until the record is closed
    kRefEngine,   // the engine and search context: valid until close
    kRefResults,  // result texts and arrays: valid until the next search, compaction or close
};

// A new reference for `address` (0 for null, or when memory runs out). Caller references are
// reused for the same address.
UInt32 Ref_Make(const void* record, const void* address, RefScope scope);
void* Ref_Resolve(const void* record, UInt32 reference);
// The same, only for a reference of the given scope.
void* Ref_ResolveIn(const void* record, UInt32 reference, RefScope scope);
void Ref_Drop(const void* record, RefScope scope);
void Ref_DropRecord(const void* record);

}  // namespace harvol
