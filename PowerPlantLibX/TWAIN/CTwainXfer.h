#pragma once
// A memory-transfer block with its buffer, which the program owns: from temporary memory when
// there is some, else from the heap.

#include "platform/scan/Twain.h"

class CTwainXfer : public TW_IMAGEMEMXFER {
public:
    explicit CTwainXfer(TW_UINT32 inSize);
    ~CTwainXfer();
    CTwainXfer(const CTwainXfer&) = delete;
    CTwainXfer& operator=(const CTwainXfer&) = delete;
    bool IsValid() const { return mBuffer != nullptr; }
    const UInt8* Data() const { return static_cast<const UInt8*>(Memory.TheMem); }

private:
    Handle mBuffer = nullptr;
};
