#pragma once
// Scripts of input for the headless back end: one command a line (see docs/event-scripts.md).

#include <string>
#include <vector>

#include "platform/core/MacTypes.h"
#include "platform/toolbox/Backend.h"

namespace headless {

// One step the back end plays: an input event, a pause, or a screenshot.
struct ScriptStep {
    enum Kind : UInt8 { Input, Wait, Screenshot, HoldModifiers, WaitFor } kind = Input;
    toolbox::RawEvent event;  // Input (its modifiers are the held ones plus its own)
    UInt32 ticks = 0;          // Wait; WaitFor: how long at most
    // WaitFor: "window" (a shown window titled `text`) or a probe's name (its value reaches
    // `count`).
    std::string condition;
    std::string text;
    SInt32 count = 0;
    std::string path;          // Screenshot
    UInt16 modifiers = 0;      // Input: extra modifiers; HoldModifiers: the new held set
    bool useCurrentMouse = false;  // Input at wherever the mouse is
    SInt32 line = 0;
};

struct ScriptError {
    SInt32 line = 0;
    std::string message;
};

// Parses a script; answers false with the first error.
bool ParseEventScript(const std::string& text, std::vector<ScriptStep>* steps, ScriptError* error);
bool LoadEventScript(const std::string& path, std::vector<ScriptStep>* steps, ScriptError* error);

// Key names of the `key` command, for the documentation and tests.
bool LookUpKey(const std::string& name, UInt8* charCode, UInt8* keyCode);

}  // namespace headless
