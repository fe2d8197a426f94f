/*
 * Opens shared libraries by bare name from a list of folders and finds symbols in them, reporting
 * Mac error codes. GetSharedLibrary makes a connection that owns the dlopen handle, FindSymbol
 * looks names up through it, and CloseConnection ends both. Addresses obtained through a
 * connection must not be used once it is closed.
 */
#include "platform/process/CodeFragments.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include "platform/process/Bundles.h"
#include "platform/text/CP932.h"

struct CFragConnection {
    void* handle = nullptr;
};

namespace cfrag {

namespace {

// Built at first use, so folders can be set even while other static objects are being constructed.
std::vector<std::string>& Folders()
{
    static std::vector<std::string> folders;
    return folders;
}

std::string ProgramFolder()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the length comes from its result.
    std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

void SetMessage(Str255 out, const char* text)
{
    if (out == nullptr) return;
    const size_t n = std::min<size_t>(std::strlen(text), 255);
    // A Pascal string: the length byte comes first and limits the text to 255 bytes.
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text, n);
}

}  // namespace

void SetSearchFolders(const std::vector<std::string>& folders) { Folders() = folders; }

std::vector<std::string> SearchFolders()
{
    // Folders that were set replace the default ones entirely; setting an empty list brings the
    // defaults back.
    if (!Folders().empty()) return Folders();
    const std::string exe = ProgramFolder();
    if (exe.empty()) return {};
    // Contents/MacOS -> Contents/Frameworks
    return {exe, exe.substr(0, exe.rfind('/')) + "/Frameworks"};
}

}  // namespace cfrag

OSErr GetSharedLibrary(ConstStringPtr libName, CFragArchitecture, CFragLoadOptions, CFragConnectionID* connID,
                       Ptr* mainAddr, Str255 errMessage)
{
    if (connID) *connID = nullptr;
    // Stays null on success too: no main address is looked up.
    if (mainAddr) *mainAddr = nullptr;
    if (libName == nullptr || connID == nullptr || libName[0] == 0) return paramErr;
    const std::string name = cp932::ToUTF8(libName);
    // A name, never a path: nothing outside the search folders is loaded.
    if (name.find('/') != std::string::npos || name == "." || name == "..") {
        cfrag::SetMessage(errMessage, "not a library name");
        return cfragNoLibraryErr;
    }
    for (const std::string& folder : cfrag::SearchFolders()) {
        const std::string path = folder + "/" + name;
        // Only absence moves the search on. The first folder that has the name decides, and a file
        // refused there ends the call with an error.
        if (::access(path.c_str(), F_OK) != 0) continue;
        if (!bundles::IsSafeToLoad(path)) {
            cfrag::SetMessage(errMessage, "others may write to the library");
            return cfragNoLibraryErr;
        }
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            cfrag::SetMessage(errMessage, "not a loadable library");
            return cfragFragmentFormatErr;
        }
        *connID = new CFragConnection{handle};
        return noErr;
    }
    cfrag::SetMessage(errMessage, "library not found");
    return cfragNoLibraryErr;
}

OSErr FindSymbol(CFragConnectionID connID, ConstStringPtr symName, Ptr* symAddr, CFragSymbolClass* symClass)
{
    if (symAddr) *symAddr = nullptr;
    if (connID == nullptr || connID->handle == nullptr) return cfragConnectionIDErr;
    if (symName == nullptr || symName[0] == 0) return paramErr;
    // The name's bytes are used unconverted, unlike a library's name; the copy supplies the
    // terminating zero that dlsym needs.
    const std::string name(reinterpret_cast<const char*>(symName + 1), symName[0]);
    void* address = dlsym(connID->handle, name.c_str());
    if (address == nullptr) return cfragNoSymbolErr;
    if (symAddr) *symAddr = static_cast<Ptr>(address);
    // dlsym does not tell code from data, so each symbol found is reported as code.
    if (symClass) *symClass = kCodeCFragSymbol;
    return noErr;
}

OSErr CloseConnection(CFragConnectionID* connID)
{
    if (connID == nullptr || *connID == nullptr) return cfragConnectionIDErr;
    // The handle is closed before the connection holding it is deleted. The caller's ID is then
    // nulled, so closing it again returns cfragConnectionIDErr.
    dlclose((*connID)->handle);
    delete *connID;
    *connID = nullptr;
    return noErr;
}
