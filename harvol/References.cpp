/*
 * Gives out 32-bit numbers for pointers and turns them back, with one table per record address and
 * one mutex around all of it. Ref_Make registers an address, the two resolvers answer null for a
 * number that the record's table does not hold, and the drop functions forget entries. Only
 * addresses are stored: nothing pointed to is owned, freed or checked for still being alive.
 */
#include "harvol/References.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace harvol {

namespace {

struct Entry {
    void* address;
    RefScope scope;
};

struct Table {
    std::unordered_map<UInt32, Entry> entries;
    // Reverse index for kRefCaller entries only; it must change together with the entries map.
    std::unordered_map<const void*, UInt32> callerRefs;
};

// Records may live on different threads; the registry is the only state they share.
std::mutex gMutex;
// Created by the first Ref_Make; until then the lookups answer null and the drops do nothing.
std::unordered_map<const void*, Table>* gTables = nullptr;
UInt32 gNext = 0;

}  // namespace

UInt32 Ref_Make(const void* record, const void* address, RefScope scope)
{
    if (!record || !address) return 0;
    std::lock_guard<std::mutex> lock(gMutex);
    try {
        if (!gTables) gTables = new std::unordered_map<const void*, Table>;
        Table& table = (*gTables)[record];
        if (scope == kRefCaller) {
            auto it = table.callerRefs.find(address);
            if (it != table.callerRefs.end()) return it->second;
        }
        UInt32 ref;
        do {
            // The counter is shared by all records and wraps: after 0xFFFFFFFF comes 0, which
            // stands for null and is skipped, as is a number this record still uses.
            ref = ++gNext;
        } while (ref == 0 || table.entries.count(ref) != 0);
        table.entries.emplace(ref, Entry{const_cast<void*>(address), scope});
        if (scope == kRefCaller) table.callerRefs.emplace(address, ref);
        return ref;
    } catch (...) {
        return 0;
    }
}

void* Ref_Resolve(const void* record, UInt32 reference)
{
    if (!record || reference == 0) return nullptr;
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gTables) return nullptr;
    auto t = gTables->find(record);
    if (t == gTables->end()) return nullptr;
    auto e = t->second.entries.find(reference);
    return e == t->second.entries.end() ? nullptr : e->second.address;
}

void* Ref_ResolveIn(const void* record, UInt32 reference, RefScope scope)
{
    if (!record || reference == 0) return nullptr;
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gTables) return nullptr;
    auto t = gTables->find(record);
    if (t == gTables->end()) return nullptr;
    auto e = t->second.entries.find(reference);
    if (e == t->second.entries.end() || e->second.scope != scope) return nullptr;
    return e->second.address;
}

void Ref_Drop(const void* record, RefScope scope)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gTables) return;
    auto t = gTables->find(record);
    if (t == gTables->end()) return;
    Table& table = t->second;
    for (auto it = table.entries.begin(); it != table.entries.end();) {
        if (it->second.scope == scope) {
            // The reverse entry goes first, while the address can still be read from the entry.
            // Left behind, it would make Ref_Make return a number that no longer resolves.
            if (scope == kRefCaller) table.callerRefs.erase(it->second.address);
            it = table.entries.erase(it);
        } else {
            ++it;
        }
    }
}

void Ref_DropRecord(const void* record)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gTables) gTables->erase(record);
}

}  // namespace harvol
