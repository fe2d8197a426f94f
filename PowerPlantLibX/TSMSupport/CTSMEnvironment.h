#pragma once
// Finds out once whether the text services and their TextEdit interface are present, and makes
// and ends the application-wide documents: the fallback document and the shared inline one.

#include "platform/core/MacTypes.h"

class LAttachable;

class CTSMEnvironment {
public:
    enum : UInt32 { kFeatureTSM = 1, kFeatureTSMTE = 2 };

    // Failures of the shared inline document's creation pass out.
    static void Initialize(LAttachable* inHost);
    static void Finalize();

    static bool HasFeature(UInt32 inMask) { return (sFeatures & inMask) == inMask; }
    static void SetFeature(UInt32 inMask, bool inOn);
    static bool HasTSM() { return HasFeature(kFeatureTSM); }
    static bool HasTSMTE() { return HasFeature(kFeatureTSMTE); }
    static bool IsInitialized() { return sInitialized; }

private:
    static bool sInitialized;
    static UInt32 sFeatures;
};
