#pragma once
// Start-up could not build one of the screens it shows from its view resources. The program
// cannot go on: main names the screen in an alert from the application's own resources (they
// are there even when the resource file beside the bundle is damaged) and ends.

#include <exception>

#include "platform/core/MacTypes.h"

// 'STR#' 257 of the application's own resources: what could not be built, one item each.
inline constexpr SInt16 kStartupFailureStrings = 257;
enum : SInt16 {
    kStartupSplashWindow = 1,
    kStartupMainWindow = 2,
    kStartupStartMenu = 3,
};

class CStartupFailure : public std::exception {
public:
    explicit CStartupFailure(SInt16 inWhat) : mWhat(inWhat) {}
    // The item of 'STR#' kStartupFailureStrings that names what failed.
    SInt16 GetWhat() const { return mWhat; }
    const char* what() const noexcept override { return "a screen shown at start-up could not be built"; }

private:
    SInt16 mWhat;
};
