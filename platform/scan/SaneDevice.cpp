#include "platform/scan/SaneDevice.h"

#include <dirent.h>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace scan {

namespace {

std::vector<SInt32> ThreadsOfThisProcess()
{
    std::vector<SInt32> out;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') out.push_back(static_cast<SInt32>(std::strtol(e->d_name, nullptr, 10)));
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

SInt32 Map(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_GOOD: return kGood;
    case SANE_STATUS_UNSUPPORTED: return kUnsupported;
    case SANE_STATUS_CANCELLED: return kCancelled;
    case SANE_STATUS_NO_MEM: return kNoMemory;
    default: return static_cast<SInt32>(status) + 100;  // kept apart from our own values
    }
}

}  // namespace

SaneLibrary::SaneLibrary()
{
    SANE_Int version = 0;
    mOK = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

SaneLibrary::~SaneLibrary()
{
    if (mOK) sane_exit();
}

std::vector<SaneDeviceInfo> SaneLibrary::Devices() const
{
    std::vector<SaneDeviceInfo> out;
    if (!mOK) return out;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || list == nullptr) return out;
    for (const SANE_Device** d = list; *d; ++d) {
        const auto s = [](const char* p) { return std::string(p ? p : ""); };
        out.push_back({s((*d)->name), s((*d)->vendor), s((*d)->model), s((*d)->type)});
    }
    return out;
}

SaneDevice::SaneDevice(const std::string& name)
{
    SANE_Handle h = nullptr;
    if (sane_open(name.c_str(), &h) == SANE_STATUS_GOOD) mHandle = h;
}

SaneDevice::~SaneDevice()
{
    if (mHandle) {
        Cancel();
        sane_close(mHandle);
    }
}

SInt32 SaneDevice::FindOption(const std::string& name) const
{
    if (!mHandle) return -1;
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(mHandle, i);
        if (d == nullptr) return -1;
        if (d->name && name == d->name && SANE_OPTION_IS_ACTIVE(d->cap)) return i;
    }
}

bool SaneDevice::HasOption(const std::string& name) const { return FindOption(name) >= 0; }

bool SaneDevice::SetNumber(const std::string& name, double value)
{
    const SInt32 i = FindOption(name);
    if (i < 0) return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(mHandle, i);
    if (!SANE_OPTION_IS_SETTABLE(d->cap) || d->size < static_cast<SANE_Int>(sizeof(SANE_Word))) return false;
    SANE_Word w;
    if (d->type == SANE_TYPE_INT) w = static_cast<SANE_Word>(std::lround(value));
    else if (d->type == SANE_TYPE_FIXED) w = SANE_FIX(value);
    else if (d->type == SANE_TYPE_BOOL) w = value != 0 ? SANE_TRUE : SANE_FALSE;
    else return false;
    // Array options (one value per channel) take the same value everywhere.
    std::vector<SANE_Word> words(static_cast<size_t>(d->size) / sizeof(SANE_Word), w);
    SANE_Int info = 0;
    return sane_control_option(mHandle, i, SANE_ACTION_SET_VALUE, words.data(), &info) == SANE_STATUS_GOOD;
}

bool SaneDevice::GetNumber(const std::string& name, double& value) const
{
    const SInt32 i = FindOption(name);
    if (i < 0) return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(mHandle, i);
    if (d->size < static_cast<SANE_Int>(sizeof(SANE_Word))) return false;
    std::vector<SANE_Word> words(static_cast<size_t>(d->size) / sizeof(SANE_Word));
    if (sane_control_option(mHandle, i, SANE_ACTION_GET_VALUE, words.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_BOOL) value = words[0];
    else if (d->type == SANE_TYPE_FIXED) value = SANE_UNFIX(words[0]);
    else return false;
    return true;
}

bool SaneDevice::SetString(const std::string& name, const std::string& value)
{
    const SInt32 i = FindOption(name);
    if (i < 0) return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(mHandle, i);
    if (d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size <= 0 ||
        value.size() >= static_cast<size_t>(d->size))
        return false;
    std::vector<char> buf(static_cast<size_t>(d->size), '\0');
    std::memcpy(buf.data(), value.data(), value.size());
    SANE_Int info = 0;
    return sane_control_option(mHandle, i, SANE_ACTION_SET_VALUE, buf.data(), &info) == SANE_STATUS_GOOD;
}

bool SaneDevice::GetString(const std::string& name, std::string& value) const
{
    const SInt32 i = FindOption(name);
    if (i < 0) return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(mHandle, i);
    if (d->type != SANE_TYPE_STRING || d->size <= 0) return false;
    std::vector<char> buf(static_cast<size_t>(d->size) + 1, '\0');
    if (sane_control_option(mHandle, i, SANE_ACTION_GET_VALUE, buf.data(), nullptr) != SANE_STATUS_GOOD) return false;
    value.assign(buf.data());
    return true;
}

std::vector<std::string> SaneDevice::StringChoices(const std::string& name) const
{
    std::vector<std::string> out;
    const SInt32 i = FindOption(name);
    if (i < 0) return out;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(mHandle, i);
    if (d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s) out.emplace_back(*s);
    return out;
}

SInt32 SaneDevice::Parameters(SaneImageFormat& out) const
{
    if (!mHandle) return kOther;
    SANE_Parameters p{};
    const SANE_Status status = sane_get_parameters(mHandle, &p);
    if (status != SANE_STATUS_GOOD) return Map(status);
    if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) return kUnsupported;
    out.color = p.format == SANE_FRAME_RGB;
    out.depth = p.depth;
    out.pixelsPerLine = p.pixels_per_line;
    out.lines = p.lines;
    out.bytesPerLine = p.bytes_per_line;
    return kGood;
}

SInt32 SaneDevice::Start()
{
    mStarted = mHandle != nullptr;
    mLeft = -1;
    if (!mHandle) return kOther;
    mThreadsBefore = ThreadsOfThisProcess();
    const SANE_Status status = sane_start(mHandle);
    SANE_Parameters p{};
    if (status == SANE_STATUS_GOOD && sane_get_parameters(mHandle, &p) == SANE_STATUS_GOOD && p.lines > 0 &&
        p.bytes_per_line > 0)
        mLeft = SInt64{p.lines} * p.bytes_per_line;
    return Map(status);
}

// Backends built on SANE's thread helper end their reader thread with an asynchronous cancel
// from inside the read that returns the image's last bytes. A thread cancelled that way while
// it is still ending can die holding a lock of the dynamic loader, and the next thread this
// process starts then waits for ever. So the last byte is read only once the threads the scan
// started have ended by themselves (or after a second, for a backend whose reader waits).
void SaneDevice::WaitForScanThreads() const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        const std::vector<SInt32> now = ThreadsOfThisProcess();
        const bool started = std::any_of(now.begin(), now.end(), [&](SInt32 t) {
            return !std::binary_search(mThreadsBefore.begin(), mThreadsBefore.end(), t);
        });
        if (!started || std::chrono::steady_clock::now() >= until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

SInt32 SaneDevice::Read(UInt8* buffer, SInt32 length, SInt32& outRead)
{
    outRead = 0;
    if (!mHandle) return kOther;
    if (mLeft > 1 && length >= mLeft) length = static_cast<SInt32>(mLeft - 1);  // all but the last byte
    else if (mLeft == 1) WaitForScanThreads();
    SANE_Int n = 0;
    const SANE_Status status = sane_read(mHandle, buffer, length, &n);
    if (status == SANE_STATUS_EOF) {
        mLeft = -1;
        return kGood;
    }
    outRead = n;
    if (mLeft > 0) mLeft = std::max<SInt64>(0, mLeft - n);
    return Map(status);
}

void SaneDevice::Cancel()
{
    if (!mHandle) return;
    // Some backends cancel their reader thread asynchronously, which deadlocks when the thread
    // is inside malloc (starting, or exiting after the last line); give it time to block in its
    // pipe or to end first. A scan takes seconds, so the wait costs nothing a user sees.
    if (mStarted) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mStarted = false;
    mLeft = -1;
    sane_cancel(mHandle);
}

}  // namespace scan
