#pragma once
// Bundles and the few Core Foundation objects they need: strings, file URLs and a bundle whose
// executable is a shared library, loaded with dlopen and searched with dlsym. A bundle is a
// folder; its executable is the first of Contents/MacOS/<name>, Versions/Current/<name>,
// <name>, lib<name>.so and <name>.so inside it (<name>: the folder's name without extension).
// Objects are reference-counted: every Create or Copy is balanced by one CFRelease.

#include <string>

#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"

struct CFObject;
using CFTypeRef = const void*;
using CFStringRef = const struct CFStringObject*;
using CFURLRef = const struct CFURLObject*;
using CFBundleRef = struct CFBundleObject*;
using CFAllocatorRef = const void*;
constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

using CFStringEncoding = UInt32;
enum : CFStringEncoding { kCFStringEncodingUTF8 = 0x08000100, kCFStringEncodingShiftJIS = 0x0A01 };
using CFURLPathStyle = SInt32;
enum : CFURLPathStyle { kCFURLPOSIXPathStyle = 0 };

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);

CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// A string that lives for the whole run and ignores retain and release.
CFStringRef CFStringMakeConstant(const char* utf8);
#define CFSTR(literal) CFStringMakeConstant("" literal "")
std::string CFStringGetUTF8(CFStringRef string);

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path, CFURLPathStyle style,
                                       Boolean isDirectory);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef allocator, const FSRef* ref);
// Appends one or more path components ("a/b", "../c"); ".." is resolved against the text of the path.
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef allocator, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory);
std::string CFURLGetPath(CFURLRef url);

// Null when there is no folder at the URL.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundleURL);
// Loads the executable; false when it is missing, unsafe (writable by others) or not loadable.
Boolean CFBundleLoadExecutable(CFBundleRef bundle);
Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName);
void CFBundleUnloadExecutable(CFBundleRef bundle);

namespace bundles {

// The shared library at path, if it is a regular file that only its owner may change.
Boolean IsSafeToLoad(const std::string& path);

}  // namespace bundles
