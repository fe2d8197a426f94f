#pragma once
// The few things the source manager asks of SANE: the device list, one open device with its
// named options, and a scan read in whole lines.

#include <string>
#include <vector>

#include "platform/core/MacTypes.h"

namespace scan {

struct SaneDeviceInfo {
    std::string name;    // SANE's device name, opens it
    std::string vendor;
    std::string model;
    std::string type;
};

// SANE's library is initialised while one of these lives.
class SaneLibrary {
public:
    SaneLibrary();
    ~SaneLibrary();
    SaneLibrary(const SaneLibrary&) = delete;
    SaneLibrary& operator=(const SaneLibrary&) = delete;
    bool ok() const { return mOK; }
    std::vector<SaneDeviceInfo> Devices() const;

private:
    bool mOK = false;
};

// What the current settings will scan.
struct SaneImageFormat {
    bool color = false;
    SInt32 depth = 8;  // bits per sample
    SInt32 pixelsPerLine = 0;
    SInt32 lines = 0;
    SInt32 bytesPerLine = 0;
};

// SANE's status as a number; 0 is good, SaneStatus::kCancelled a cancelled scan.
enum SaneStatus : SInt32 { kGood = 0, kUnsupported = 1, kCancelled = 2, kNoMemory = 10, kOther = -1 };

class SaneDevice {
public:
    // Opens the device; ok() says whether it did.
    explicit SaneDevice(const std::string& name);
    ~SaneDevice();
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    bool ok() const { return mHandle != nullptr; }

    // Options by SANE name. Numbers go to integer or fixed options alike; false when the device
    // has no such option or refuses the value.
    bool HasOption(const std::string& name) const;
    bool SetNumber(const std::string& name, double value);
    bool GetNumber(const std::string& name, double& value) const;
    bool SetString(const std::string& name, const std::string& value);
    bool GetString(const std::string& name, std::string& value) const;
    // The allowed strings of a string option (empty when any string goes).
    std::vector<std::string> StringChoices(const std::string& name) const;

    // The format of the next scan (before Start) or of the running one.
    SInt32 Parameters(SaneImageFormat& out) const;
    SInt32 Start();
    // Reads up to length bytes; 0 bytes with kGood means the image ended.
    SInt32 Read(UInt8* buffer, SInt32 length, SInt32& outRead);
    void Cancel();

private:
    SInt32 FindOption(const std::string& name) const;
    void WaitForScanThreads() const;
    void* mHandle = nullptr;
    bool mStarted = false;  // a scan was started and not yet cancelled
    SInt64 mLeft = -1;      // bytes of the running image not yet read; -1 when not known
    std::vector<SInt32> mThreadsBefore;  // this process's threads before the scan started
};

}  // namespace scan
