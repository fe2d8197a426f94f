#pragma once
// An input method driven by a program: tests (and demonstrations) compose, convert, commit and
// cancel, and the text goes through the same text-services adapter as the system's input method
// under SDL. It records what the adapter asked of it (start, stop, clear) for the tests.

#include <string>
#include <string_view>
#include <vector>

#include "platform/toolbox/TextServices.h"

class ScriptedInputMethod : public textservices::InputMethod {
public:
    // Becomes the adapter's input method until destroyed.
    ScriptedInputMethod();
    ~ScriptedInputMethod() override;
    ScriptedInputMethod(const ScriptedInputMethod&) = delete;
    ScriptedInputMethod& operator=(const ScriptedInputMethod&) = delete;

    // Shows UTF-8 text as the composition; the caret at `cursor` characters (-1: the end).
    void Compose(std::string_view utf8, SInt32 cursor = -1);
    // Shows converted text with the active clause from clauseStart to clauseEnd (characters).
    void Convert(std::string_view utf8, SInt32 clauseStart, SInt32 clauseEnd);
    // Confirms the composition as shown, or the given text.
    void Commit();
    void Commit(std::string_view utf8);
    // Drops the composition.
    void Cancel();
    // Types text as a keyboard would without composing (each character committed at once).
    void Type(std::string_view utf8);

    const std::string& Composition() const { return mShown; }
    bool IsActive() const { return mActive; }
    Rect CaretRect() const { return mCaret; }
    SInt32 ClearCount() const { return mClears; }
    // "start", "stop" and "clear", in order.
    const std::vector<std::string>& Log() const { return mLog; }

    void Start(const Rect& caret) override;
    void Stop() override;
    void Clear() override;

private:
    std::string mShown;
    bool mActive = false;
    Rect mCaret{};
    SInt32 mClears = 0;
    std::vector<std::string> mLog;
};
