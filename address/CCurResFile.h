#pragma once

#include "platform/core/MacTypes.h"

// Makes a resource file current and puts the previous one back when it goes.
class CCurResFile {
public:
    explicit CCurResFile(SInt16 refNum);
    ~CCurResFile();
    CCurResFile(const CCurResFile&) = delete;
    CCurResFile& operator=(const CCurResFile&) = delete;

private:
    SInt16 mSaved;
};
