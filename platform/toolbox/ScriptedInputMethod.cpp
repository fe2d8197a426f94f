/*
 * Turns scripted calls into raw text events and hands them to the Event Manager, while mShown
 * keeps the composition last shown. Start, Stop and Clear come the other way, from the text
 * services, and are recorded in the log.
 */
#include "platform/toolbox/ScriptedInputMethod.h"

#include "platform/toolbox/Events.h"

namespace {

void Send(toolbox::RawEvent::Kind kind, std::string_view text, SInt32 cursor = -1, SInt32 length = 0,
          bool confirmed = false)
{
    toolbox::RawEvent raw;
    raw.kind = kind;
    raw.confirmed = confirmed;
    raw.text = std::string(text);
    raw.editCursor = cursor;
    raw.editLength = length;
    // Through the Event Manager, so that text nobody composes inline becomes key events.
    events::TakeRaw(raw);
}

}  // namespace

ScriptedInputMethod::ScriptedInputMethod() { textservices::SetInputMethod(this); }

// Unregisters, so that the text services keep no pointer to a destroyed object.
ScriptedInputMethod::~ScriptedInputMethod() { textservices::SetInputMethod(nullptr); }

void ScriptedInputMethod::Compose(std::string_view utf8, SInt32 cursor)
{
    mShown = std::string(utf8);
    Send(toolbox::RawEvent::TextEditing, utf8, cursor, 0);
}

void ScriptedInputMethod::Convert(std::string_view utf8, SInt32 clauseStart, SInt32 clauseEnd)
{
    mShown = std::string(utf8);
    // The event carries a start and a length: a clause from 2 to 5 is sent as cursor 2, length 3.
    Send(toolbox::RawEvent::TextEditing, utf8, clauseStart, clauseEnd - clauseStart);
}

void ScriptedInputMethod::Commit()
{
    // Copied first, because mShown is emptied before the event goes out.
    const std::string text = mShown;
    mShown.clear();
    Send(toolbox::RawEvent::TextInput, text, -1, 0, true);
}

void ScriptedInputMethod::Commit(std::string_view utf8)
{
    mShown.clear();
    Send(toolbox::RawEvent::TextInput, utf8, -1, 0, true);
}

void ScriptedInputMethod::Cancel()
{
    mShown.clear();
    Send(toolbox::RawEvent::TextEditing, {});
}

void ScriptedInputMethod::Type(std::string_view utf8) { Send(toolbox::RawEvent::TextInput, utf8); }

void ScriptedInputMethod::Start(const Rect& caret)
{
    // Repeated starts while active only move the caret; the log gets one entry.
    if (!mActive) mLog.push_back("start");
    mActive = true;
    mCaret = caret;
}

void ScriptedInputMethod::Stop()
{
    mActive = false;
    mLog.push_back("stop");
}

void ScriptedInputMethod::Clear()
{
    ++mClears;
    mShown.clear();
    mLog.push_back("clear");
}
