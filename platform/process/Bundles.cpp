/*
 * Implements reference-counted strings, file URLs and bundles on top of POSIX files and dlopen. A
 * string becomes a URL, a URL to an existing folder becomes a bundle, and loading the bundle finds
 * its executable, checks the file's mode and owner and opens it. Only then can functions be looked
 * up by name. The counts are plain integers, so one object must not be retained and released on
 * two threads at once.
 */
#include "platform/process/Bundles.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/text/CP932.h"

// Base of the objects behind CFTypeRef, born with one reference that belongs to the creator.
// CFTypeRef is a void pointer cast straight back to this type, so CFObject must stay the first
// base of each object. The virtual destructor lets CFRelease delete through it.
struct CFObject {
    int refs = 1;
    bool immortal = false;
    virtual ~CFObject() = default;
};

struct CFStringObject : CFObject {
    std::string utf8;
};

struct CFURLObject : CFObject {
    std::string path;  // POSIX, UTF-8, no trailing slash (except "/")
    bool isDirectory = false;
};

struct CFBundleObject : CFObject {
    std::string folder;
    void* handle = nullptr;
    ~CFBundleObject() override
    {
        // The last release closes the library, so function pointers taken from the bundle must not
        // be used after it.
        if (handle) dlclose(handle);
    }
};

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object) {
        auto* o = const_cast<CFObject*>(static_cast<const CFObject*>(object));
        if (!o->immortal) ++o->refs;
    }
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (object == nullptr) return;
    auto* o = const_cast<CFObject*>(static_cast<const CFObject*>(object));
    if (o->immortal) return;
    if (--o->refs == 0) delete o;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    if (text == nullptr) return nullptr;
    auto* s = new CFStringObject;
    // Any encoding but Shift-JIS is taken to be UTF-8 already and copied as it stands.
    s->utf8 = encoding == kCFStringEncodingShiftJIS ? cp932::ToUTF8(std::string_view(text)) : std::string(text);
    return s;
}

CFStringRef CFStringMakeConstant(const char* utf8)
{
    // Equal texts share one object, and null shares the one of the empty string. The map owns the
    // objects through pointers, so their addresses hold as it grows.
    static std::map<std::string, std::unique_ptr<CFStringObject>> constants;
    auto& slot = constants[utf8 ? utf8 : ""];
    if (!slot) {
        slot = std::make_unique<CFStringObject>();
        slot->utf8 = utf8 ? utf8 : "";
        slot->immortal = true;
    }
    return slot.get();
}

std::string CFStringGetUTF8(CFStringRef string)
{
    return string ? string->utf8 : std::string();
}

namespace {

// Drops trailing slashes, so "/a/b//" becomes "/a/b" while "/" stays; FindExecutable relies on
// this to take the folder's name from the last component.
CFURLRef NewURL(std::string path, bool isDirectory)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    auto* u = new CFURLObject;
    u->path = std::move(path);
    u->isDirectory = isDirectory;
    return u;
}

}  // namespace

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style, Boolean isDirectory)
{
    if (path == nullptr || style != kCFURLPOSIXPathStyle || path->utf8.empty()) return nullptr;
    return NewURL(path->utf8, isDirectory);
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* ref)
{
    if (ref == nullptr) return nullptr;
    std::vector<UInt8> buf(4096);
    if (FSRefMakePath(ref, buf.data(), static_cast<UInt32>(buf.size())) != noErr) return nullptr;
    const std::string path(reinterpret_cast<const char*>(buf.data()));
    struct stat st{};
    // Here the disk decides whether it is a directory, where the other creators take the caller's
    // word; an item that cannot be examined counts as none.
    return NewURL(path, ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory)
{
    if (url == nullptr || component == nullptr) return nullptr;
    std::string path = url->path;
    size_t at = 0;
    const std::string& c = component->utf8;
    // Takes one component at a time: "/a/b" with "../c" is cut to "/a" and then grows to "/a/c".
    // Empty parts and "." change nothing.
    while (at <= c.size()) {
        size_t slash = c.find('/', at);
        if (slash == std::string::npos) slash = c.size();
        const std::string part = c.substr(at, slash - at);
        if (part == "..") {
            const size_t cut = path.rfind('/');
            // From "/a" the cut is at 0 and gives "/", where any further ".." stays.
            path = cut == std::string::npos || cut == 0 ? "/" : path.substr(0, cut);
        } else if (!part.empty() && part != ".") {
            if (path.empty() || path.back() != '/') path += '/';
            path += part;
        }
        at = slash + 1;
    }
    return NewURL(path, isDirectory);
}

std::string CFURLGetPath(CFURLRef url)
{
    return url ? url->path : std::string();
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL)
{
    if (bundleURL == nullptr) return nullptr;
    struct stat st{};
    if (::stat(bundleURL->path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    auto* b = new CFBundleObject;
    b->folder = bundleURL->path;
    return b;
}

namespace bundles {

Boolean IsSafeToLoad(const std::string& path)
{
    struct stat st{};
    // stat follows links, so the type, mode and owner tested are those of the file linked to.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Code that someone else could have replaced is not run.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return false;
    return st.st_uid == ::getuid() || st.st_uid == 0;
}

}  // namespace bundles

namespace {

std::string FindExecutable(const std::string& folder)
{
    // "/x/Tool.bundle" gives "Tool". A dot at the very start is part of the name, so ".tool" is
    // kept whole.
    std::string name = folder.substr(folder.rfind('/') + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    for (const std::string& candidate :
         {folder + "/Contents/MacOS/" + name, folder + "/Versions/Current/" + name, folder + "/" + name,
          folder + "/lib" + name + ".so", folder + "/" + name + ".so"}) {
        struct stat st{};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
    }
    return {};
}

}  // namespace

Boolean CFBundleLoadExecutable(CFBundleRef bundle)
{
    if (bundle == nullptr) return false;
    // Loading again opens nothing, so a single dlclose is enough to balance it.
    if (bundle->handle) return true;
    const std::string executable = FindExecutable(bundle->folder);
    if (executable.empty()) return false;
    if (!bundles::IsSafeToLoad(executable)) {
        std::fprintf(stderr, "bundles: not loading %s: others may write to it\n", executable.c_str());
        return false;
    }
    // RTLD_NOW makes an unresolved function fail the load here and not at a later call; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    bundle->handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    return bundle->handle != nullptr;
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle)
{
    return bundle != nullptr && bundle->handle != nullptr;
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName)
{
    // The handle test matters: glibc takes a null handle as RTLD_DEFAULT and would search the
    // whole program.
    if (bundle == nullptr || functionName == nullptr || bundle->handle == nullptr) return nullptr;
    return dlsym(bundle->handle, functionName->utf8.c_str());
}

void CFBundleUnloadExecutable(CFBundleRef bundle)
{
    if (bundle == nullptr || bundle->handle == nullptr) return;
    dlclose(bundle->handle);
    // Cleared so that the destructor does not close the library twice and the bundle can be loaded
    // again.
    bundle->handle = nullptr;
}
