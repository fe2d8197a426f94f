#pragma once
// The inkjet printer driver's library, bound at start when it is installed: every entry point
// resolved by name, or the library let go again. Nothing calls the entry points yet; the
// binding only tells whether the library is there.

#include "platform/core/MacTypes.h"
#include "platform/process/Bundles.h"
#include "platform/process/CodeFragments.h"

class CORIJPrDrvLib {
public:
    using ProcPtr = void*;

    static void Initialize();
    static void Finalize();

    static Boolean IsPresent() { return sIsPresent; }
    // The entry point of the name, null when it was not resolved.
    static ProcPtr EntryPoint(const char* inName);
    static constexpr int kEntryCount = 25;
    static const char* EntryName(int inIndex);
    // The library's place for the bound framework (set before Initialize; tests point it at
    // their own stand-in). Empty: the system's printer folder.
    static void SetLibraryFolder(const char* inFolder);

    static ProcPtr GetOpenAPI_Mach(const char* inName, Boolean inRequired);
    static OSErr GetOpenAPI_CFM(const char* inName, ProcPtr& outProc, Boolean inRequired);
    static void FinalOpenAPI_Mach();

private:
    static void SetupOpenAPI_Mach();
    static void SetupOpenAPI_CFM();

    static inline Boolean sIsPresent = false;
    static inline CFragConnectionID sConnectionID = nullptr;
    static inline CFBundleRef sBundleRef = nullptr;
    static inline ProcPtr sEntries[kEntryCount] = {};
};
