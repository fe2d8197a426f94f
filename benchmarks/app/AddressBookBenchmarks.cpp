// The address book's heavy paths at its full size: sorting by reading and by name, and loading
// and saving the address file's data fork.

#include <benchmark/benchmark.h>

#include "address/CAddressDoc.h"
#include "platform/framework/LHandleStream.h"

namespace {

void Fill(CAddressDoc& doc, SInt32 n)
{
    UInt32 x = 2463534242u;
    for (SInt32 i = 0; i < n; ++i) {
        SAddressData r;
        for (SInt16 f : {kAddrReading, kAddrName, kAddrAddress1}) {
            r.field[f][0] = 20;
            for (int k = 1; k <= 20; k += 2) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                // Hiragana for readings, kanji for the rest.
                r.field[f][k] = f == kAddrReading ? 0x82 : static_cast<unsigned char>(0x88 + x % 8);
                r.field[f][k + 1] = static_cast<unsigned char>(0x9F + (x >> 8) % 80);
            }
        }
        doc.AddData(r);
    }
}

void BM_SortByReading(benchmark::State& state)
{
    CAddressDoc doc;
    Fill(doc, 1000);
    for (auto _ : state) {
        doc.SetSortField(kAddrReading);  // each call reverses and sorts again
        benchmark::DoNotOptimize(doc.GetDataNumber(0));
    }
}
BENCHMARK(BM_SortByReading);

void BM_SortByName(benchmark::State& state)
{
    CAddressDoc doc;
    Fill(doc, 1000);
    for (auto _ : state) {
        doc.SetSortField(kAddrName);
        benchmark::DoNotOptimize(doc.GetDataNumber(0));
    }
}
BENCHMARK(BM_SortByName);

void BM_LoadAddressFile(benchmark::State& state)
{
    CAddressDoc doc;
    Fill(doc, 1000);
    LHandleStream bytes;
    doc.SaveToStream(bytes);
    for (auto _ : state) {
        CAddressDoc back;
        back.SetSortField(kAddrName);
        bytes.SetMarker(0, streamFrom_Start);
        benchmark::DoNotOptimize(back.LoadFromStream(bytes).recordsLoaded);
    }
}
BENCHMARK(BM_LoadAddressFile);

void BM_SaveAddressFile(benchmark::State& state)
{
    CAddressDoc doc;
    Fill(doc, 1000);
    for (auto _ : state) {
        LHandleStream out;
        doc.SaveToStream(out);
        benchmark::DoNotOptimize(out.GetLength());
    }
}
BENCHMARK(BM_SaveAddressFile);

}  // namespace
