#pragma once
// Error record shared by both engines, and the holder of their log stream. The engines never
// throw: a failure ORs a cause into the record and lowers its count, and every later step does
// nothing once the count is non-zero.

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace lbase {

struct shared_fast_stream_t;
using ShareFILE = shared_fast_stream_t;

enum LErrCause : std::uint32_t {
    kLErr_Request = 2,      // the request cannot be served
    kLErr_Read = 4,         // a field or record could not be read
    kLErr_Format = 8,
    kLErr_Memory = 16,
    kLErr_File = 32,        // a file or section is missing or its header failed to read
    kLErr_Damaged = 64,     // a length or value outside its limits
    kLErr_Version = 128,    // the dictionary version is not supported
    kLErr_Corporate = 0x800,
};

struct LErr {
    FILE* log = nullptr;          // not owned
    std::uint32_t causes = 0;
    std::int32_t count = 0;       // 0: nothing failed; else minus the number of failures
};

struct LLog {
    char name[1024] = {};         // a name made up by LLog_Open
    FILE* stream = nullptr;
    int openedHere = 0;
};

void LErr_Init(LErr* err, FILE* log);
std::int32_t LErr_SetFatal(LErr* err, std::uint32_t causes);
std::int32_t LErr_SetError(LErr* err);
int LErr_Log(LErr* err, const char* format, ...) __attribute__((format(printf, 2, 3)));
int LErr_DumpSF(LErr* err, ShareFILE* file, std::int32_t limit);
int LErr_DumpMem(LErr* err, const void* memory, std::uint32_t length);

FILE* LLog_Open(LLog* log, const char* fileName);
FILE* LLog_Init(LLog* log, FILE* stream);
void LLog_Close(LLog* log);

// Formatted write to a log stream; 0 when there is none.
int LLog_VPrint(FILE* stream, const char* format, va_list args);

// The engine records differ per engine: each engine provides
// `FILE* LDB_LogStream(const LDB*)` beside its LDB, found here by argument-dependent lookup.
template <class DB>
int LDB_VLog(const DB* db, const char* format, va_list args)
{
    if (!db) return 0;
    return LLog_VPrint(LDB_LogStream(db), format, args);
}

template <class DB>
int LDB_Log(const DB* db, const char* format, ...)
{
    if (!db) return 0;
    va_list args;
    va_start(args, format);
    int result = LLog_VPrint(LDB_LogStream(db), format, args);
    va_end(args);
    return result;
}

}  // namespace lbase
