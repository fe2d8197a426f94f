#pragma once
// The Code Fragment Manager's shared-library calls over dlopen and dlsym. A library is found
// by its name (a file name, no folders) in the folders given to SetSearchFolders, by default the
// one that holds the running program and the bundle's Frameworks folder.

#include <string>
#include <vector>

#include "platform/core/MacTypes.h"

struct CFragConnection;
using CFragConnectionID = CFragConnection*;
using CFragArchitecture = OSType;
using CFragLoadOptions = UInt32;
using CFragSymbolClass = UInt8;

enum : CFragArchitecture { kPowerPCCFragArch = 'pwpc', kCompiledCFragArch = 'pwpc', kAnyCFragArch = 0x3F3F3F3F };
enum : CFragLoadOptions { kReferenceCFrag = 1, kFindCFrag = 2, kPrivateCFragCopy = 5 };
enum : CFragSymbolClass { kCodeCFragSymbol = 0, kDataCFragSymbol = 1 };
enum : OSErr {
    cfragConnectionIDErr = -2801,
    cfragNoSymbolErr = -2802,
    cfragNoLibraryErr = -2804,
    cfragFragmentFormatErr = -2806,
};

// errMessage (may be null) receives the reason of a failure as a Pascal string.
OSErr GetSharedLibrary(ConstStringPtr libName, CFragArchitecture archType, CFragLoadOptions options,
                       CFragConnectionID* connID, Ptr* mainAddr, Str255 errMessage);
OSErr FindSymbol(CFragConnectionID connID, ConstStringPtr symName, Ptr* symAddr, CFragSymbolClass* symClass);
// Sets *connID to null.
OSErr CloseConnection(CFragConnectionID* connID);

namespace cfrag {
void SetSearchFolders(const std::vector<std::string>& folders);
std::vector<std::string> SearchFolders();
}  // namespace cfrag
