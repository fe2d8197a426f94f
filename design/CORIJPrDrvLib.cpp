/*
 * Locates the printer driver's library, looks up its entry points by name and keeps them in
 * class-wide tables. Initialize chooses by system version between a framework bundle and a code
 * fragment. Either route sets the present flag after its required names are found, or clears the
 * table and releases the library on the first one missing. Finalize repeats the version test to
 * release by the matching route. The folder affects the framework route alone and has to be set
 * before Initialize.
 */
#include "design/CORIJPrDrvLib.h"

#include <cstring>
#include <string>

#include "platform/core/Gestalt.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"

namespace {

// One row for each entry point; its index is also the index of the resolved address in sEntries.
struct SEntry {
    const char* name;
    // When false, a missing name leaves a null slot; when true, it makes the whole framework be
    // given up.
    bool requiredInFramework;
    // The fragment route looks up these rows alone and treats each as required.
    bool inCodeFragment;
};
// In the order they are resolved.
constexpr SEntry kEntries[CORIJPrDrvLib::kEntryCount] = {
    {"ORIJ_BuildDataBase", true, false},       {"ORIJ_GetPrintSession", true, false},
    {"ORIJ_GetPageFormat", true, false},       {"ORIJ_CreatePrinterList", true, false},
    {"ORIJ_DeletePrinterList", true, false},   {"ORIJ_ValidatePrinterList", true, false},
    {"ORIJ_GetCurrentPrinter", true, false},   {"ORIJ_SetCurrentPrinter", true, false},
    {"ORIJ_CreateMediaList", true, false},     {"ORIJ_DeleteMediaList", true, false},
    {"ORIJ_CreatePaperList", false, false},    {"ORIJ_DeletePaperList", false, false},
    {"ORIJ_GetPrintSettings", true, false},    {"ORIJ_ValidateDataBase", true, true},
    {"ORIJ_CloseDataBase", true, true},        {"ORIJ_NewCollection", true, true},
    {"ORIJ_DisposeCollection", true, true},    {"ORIJ_GetCollection", true, true},
    {"ORIJ_SetCollection", true, true},        {"ORIJ_GetRangeCollection", true, true},
    {"ORIJ_GetCommandLevel", true, true},      {"ORIJ_RetrieveDataAsShort", true, true},
    {"ORIJ_RetrieveDataAsShortArray", true, true}, {"ORIJ_SaveDataAsShort", true, true},
    {"ORIJ_RetrieveArraySize", true, true},
};

// Only a folder the system owns: a library is never loaded from a place the user can write to.
#ifndef QM_PRINTER_DRIVER_FOLDER
#define QM_PRINTER_DRIVER_FOLDER "/usr/lib/Quellmarin/Printers/Orvane/Libraries"
#endif
std::string gFolder = QM_PRINTER_DRIVER_FOLDER;
constexpr const char* kFragmentName = "ORIJPrDrvLib.ppc";

}  // namespace

const char* CORIJPrDrvLib::EntryName(int inIndex)
{
    return inIndex >= 0 && inIndex < kEntryCount ? kEntries[inIndex].name : nullptr;
}

CORIJPrDrvLib::ProcPtr CORIJPrDrvLib::EntryPoint(const char* inName)
{
    // Null can mean an unknown name or a known one that is not resolved. The name itself must not
    // be null, as strcmp reads it.
    for (int i = 0; i < kEntryCount; ++i)
        if (std::strcmp(kEntries[i].name, inName) == 0) return sEntries[i];
    return nullptr;
}

void CORIJPrDrvLib::SetLibraryFolder(const char* inFolder)
{
    // Null and an empty string both bring back the default folder.
    gFolder = inFolder && inFolder[0] ? inFolder : QM_PRINTER_DRIVER_FOLDER;
}

void CORIJPrDrvLib::Initialize()
{
    SInt32 version = 0;
    // The version is binary-coded decimal, 0x1000 for 10.0 and 0x0922 for 9.2.2. If it cannot be
    // read, the system counts as 10.
    if (Gestalt(gestaltSystemVersion, &version) != noErr) version = 0x1000;
    if (version >= 0x1000) SetupOpenAPI_Mach();
    else SetupOpenAPI_CFM();
}

void CORIJPrDrvLib::Finalize()
{
    SInt32 version = 0;
    if (Gestalt(gestaltSystemVersion, &version) != noErr) version = 0x1000;
    // Must stay the same test as in Initialize, or the library would be released by the wrong
    // route.
    if (version < 0x1000) {
        if (sConnectionID) CloseConnection(&sConnectionID);
        sConnectionID = nullptr;
    } else {
        FinalOpenAPI_Mach();
    }
    // The addresses point into the library just released, so none may remain.
    for (ProcPtr& p : sEntries) p = nullptr;
    sIsPresent = false;
}

CORIJPrDrvLib::ProcPtr CORIJPrDrvLib::GetOpenAPI_Mach(const char* inName, Boolean inRequired)
{
    CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, inName, kCFStringEncodingUTF8);
    void* proc = CFBundleGetFunctionPointerForName(sBundleRef, name);
    // Released before the check below, which may throw.
    CFRelease(name);
    if (proc == nullptr && inRequired) Throw_(err_NilPointer);
    return proc;
}

OSErr CORIJPrDrvLib::GetOpenAPI_CFM(const char* inName, ProcPtr& outProc, Boolean inRequired)
{
    Str255 name;
    pstr::Assign(name, std::string_view(inName));
    Ptr address = nullptr;
    CFragSymbolClass symbolClass = 0;
    const OSErr err = FindSymbol(sConnectionID, name, &address, &symbolClass);
    // Set before the throw, so the caller's slot is null after a failure even when an exception
    // leaves here.
    outProc = err == noErr ? reinterpret_cast<ProcPtr>(address) : nullptr;
    if (err != noErr && inRequired) ThrowOSErr_(err);
    return err;
}

void CORIJPrDrvLib::FinalOpenAPI_Mach()
{
    // Makes a call without a loaded bundle harmless, as when Initialize found no library.
    if (sBundleRef == nullptr) return;
    CFBundleUnloadExecutable(sBundleRef);
    CFRelease(sBundleRef);
    sBundleRef = nullptr;
}

void CORIJPrDrvLib::SetupOpenAPI_Mach()
{
    CFStringRef folderPath = CFStringCreateWithCString(kCFAllocatorDefault, gFolder.c_str(), kCFStringEncodingUTF8);
    CFURLRef folder = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, folderPath, kCFURLPOSIXPathStyle, true);
    CFRelease(folderPath);
    if (folder == nullptr) return;
    CFURLRef bundleURL = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, CFSTR("ORIJPrDrvLib2.framework"), true);
    CFRelease(folder);
    if (bundleURL == nullptr) return;
    // Stored in the class before the lookups, because GetOpenAPI_Mach reads it from there.
    sBundleRef = CFBundleCreate(kCFAllocatorDefault, bundleURL);
    CFRelease(bundleURL);
    if (sBundleRef == nullptr) return;
    if (!CFBundleLoadExecutable(sBundleRef)) {
        // The code did not load, so the bundle is released without unloading.
        CFRelease(sBundleRef);
        sBundleRef = nullptr;
        return;
    }
    try {
        // A missing required name throws and ends the loop, possibly with earlier slots already
        // filled; the handler clears them all.
        for (int i = 0; i < kEntryCount; ++i) sEntries[i] = GetOpenAPI_Mach(kEntries[i].name, kEntries[i].requiredInFramework);
    } catch (...) {
        // A library without every required entry is not one this program can use: silently let go.
        for (ProcPtr& p : sEntries) p = nullptr;
        FinalOpenAPI_Mach();
        return;
    }
    sIsPresent = true;
}

void CORIJPrDrvLib::SetupOpenAPI_CFM()
{
    Str255 name;
    pstr::Assign(name, std::string_view(kFragmentName));
    Ptr main = nullptr;
    Str255 message;
    if (GetSharedLibrary(name, kPowerPCCFragArch, kPrivateCFragCopy, &sConnectionID, &main, message) != noErr) {
        // Null is what tells Finalize that there is no connection to close.
        sConnectionID = nullptr;
        return;
    }
    try {
        // Rows not meant for the fragment are skipped and their slots stay null.
        for (int i = 0; i < kEntryCount; ++i)
            if (kEntries[i].inCodeFragment) GetOpenAPI_CFM(kEntries[i].name, sEntries[i], true);
    } catch (...) {
        for (ProcPtr& p : sEntries) p = nullptr;
        CloseConnection(&sConnectionID);
        sConnectionID = nullptr;
        return;
    }
    sIsPresent = true;
}
