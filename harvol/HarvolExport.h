#pragma once
// Turning hits into the caller's results, and the access to the embedded search record by API
// level (levels below 30 use the 70-byte layout).

#include "harvol/HarvolSearch.h"

namespace harvol {

const char* UPS_GetAddress(LLSearch* ctx, UInt8* maximum);
const char* UPS_GetCompany(LLSearch* ctx, UInt8* maximum);
// Clears the first result and, from API level 20, the count and the result array.
void UPS_ClearResults(LLSearch* ctx);
// Copies an output into the first result; NULL clears it.
void UPS_SetOut1(LLSearch* ctx, const HarvolOut30* out);
void UPS_SetResult(LLSearch* ctx, UInt32 code);

SInt32 LLSearch_Export(LLSearch* ctx, GSearch* gs);
// The final exit code from the causes, written into the record.
void LLSearch_SetExitCode(LLSearch* ctx);

}  // namespace harvol
