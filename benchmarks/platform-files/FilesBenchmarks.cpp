// Costs of the file layer the program leans on: resolving partial paths, looking resources up in
// a large file, small big-endian reads through a file stream, and the safe save of a file the
// size of an address book of 999 records.

#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeSave.h"
#include "platform/framework/LFileStream.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::PStr;
using testing_support::TempDir;

void BM_FSMakeFSSpecPartialPath(benchmark::State& state)
{
    TempDir dir;
    std::system(("mkdir -p '" + dir.path() + "/a/b/c' && touch '" + dir.path() + "/a/b/c/file'").c_str());
    SInt32 id = files::FolderIDForPath(dir / "a/b/c");
    for (auto _ : state) {
        FSSpec spec;
        benchmark::DoNotOptimize(FSMakeFSSpec(0, id, PStr(":::b:c:file"), &spec));
    }
}
BENCHMARK(BM_FSMakeFSSpecPartialPath);

void BM_GetIndStringInAFileOf1000Resources(benchmark::State& state)
{
    TempDir dir;
    FSSpec spec;
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("R"), &spec);
    FSpCreateResFile(&spec, 'QM05', 'rsrc', 0);
    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
    for (SInt16 id = 0; id < 1000; ++id) {
        Handle h = NewHandle(8);
        std::memcpy(*h, "\x00\x01\x05hello", 8);
        AddResource(h, 'STR#', id, nullptr);
    }
    UpdateResFile(ref);
    SInt16 id = 0;
    for (auto _ : state) {
        Str255 s;
        GetIndString(s, id, 1);
        benchmark::DoNotOptimize(s[0]);
        id = static_cast<SInt16>((id + 37) % 1000);
    }
    CloseResFile(ref);
}
BENCHMARK(BM_GetIndStringInAFileOf1000Resources);

void BM_FileStreamReadInt32(benchmark::State& state)
{
    TempDir dir;
    FSSpec spec;
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("D"), &spec);
    LFileStream f(spec);
    f.CreateNewDataFile('QM05', 'QMAD');
    std::string zeros(1 << 20, '\0');
    f.WriteDataFork(zeros.data(), static_cast<SInt32>(zeros.size()));
    f.OpenDataFork(fsRdPerm);
    for (auto _ : state) {
        if (f.GetMarker() + 4 > f.GetLength()) f.SetMarker(0, streamFrom_Start);
        SInt32 v;
        f >> v;
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * 4);
}
BENCHMARK(BM_FileStreamReadInt32);

// 999 records of 3332 bytes and their honorifics: what saving the address book writes.
void BM_SafeSaveOfAnAddressBookOf999Records(benchmark::State& state)
{
    TempDir dir;
    const std::string bytes(4 + 999 * (3332 + 256) + 2, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(files::ReplaceFileContents(dir / "address", bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SafeSaveOfAnAddressBookOf999Records)->Unit(benchmark::kMillisecond);

}  // namespace
