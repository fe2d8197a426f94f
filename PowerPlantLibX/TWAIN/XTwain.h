#pragma once
// A scanner failure: the TWAIN condition code, or one of the program's own codes from 0x8000,
// with its message from the string list 0x5457.

#include "PowerPlantLibX/Headers/Exception.h"

inline constexpr SInt16 kTwainStrings = 0x5457;
enum : UInt16 { twain_UnsupportedPixelSize = 0x8001 };

class XTwain : public Exception {
public:
    explicit XTwain(UInt16 inCode);
    UInt16 GetCode() const { return mCode; }
    // The item of the string list that holds the message of the code.
    static SInt16 MessageIndex(UInt16 inCode);

private:
    UInt16 mCode;
};
