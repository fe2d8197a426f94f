#pragma once
// The Text Services Manager: documents that receive input-method text, and the TextEdit
// interface through which an input method composes inline in a TextEdit record, calling the
// record owner's hooks before and after each change with byte offsets into the Shift-JIS text.
//
// One adapter does the inline work. It is fed by the back end's text-editing and text-input
// events (the system's input method under SDL, the headless script's compose/commit/cancel) and
// by the scripted input method of tests. While a composition is shown, the keys the input method
// owns (Backspace, Return, Enter, Escape, Tab, forward delete, the arrows) are swallowed.

#include <string>

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/TextEdit.h"

struct OpaqueTSMDocumentID;
using TSMDocumentID = OpaqueTSMDocumentID*;
using InterfaceTypeList = OSType*;

inline constexpr OSType kTextService = 'tsvc';
inline constexpr OSType kTSMTEInterfaceType = 'tmTE';

enum : OSErr {
    tsmUnsupScriptLanguageErr = -2500,
    tsmInputMethodNotFoundErr = -2501,
    tsmNotAnAppErr = -2502,
    tsmAlreadyRegisteredErr = -2503,
    tsmNeverRegisteredErr = -2504,
    tsmInvalidDocIDErr = -2505,
    tsmTSMDocBusyErr = -2506,
    tsmDocNotActiveErr = -2507,
    tsmNoOpenTSErr = -2508,
    tsmUnsupportedTypeErr = -2518,
};

// TSMTE record update flags.
enum : SInt32 { kTSMTEAutoScroll = 1 };

// Gestalt answers while the text services run.
inline constexpr SInt32 kTSMVersion = 0x0150;
inline constexpr SInt32 gestaltTSMTEPresent = 0;  // bit of 'tmTE'

using TSMTEPreUpdateProcPtr = void (*)(TEHandle textH, RefCon refCon);
using TSMTEPostUpdateProcPtr = void (*)(TEHandle textH, SInt32 fixLen, SInt32 inputAreaStart, SInt32 inputAreaEnd,
                                        SInt32 pinStart, SInt32 pinEnd, RefCon refCon);
using TSMTEPreUpdateUPP = TSMTEPreUpdateProcPtr;
using TSMTEPostUpdateUPP = TSMTEPostUpdateProcPtr;

inline TSMTEPreUpdateUPP NewTSMTEPreUpdateUPP(TSMTEPreUpdateProcPtr p) { return p; }
inline TSMTEPostUpdateUPP NewTSMTEPostUpdateUPP(TSMTEPostUpdateProcPtr p) { return p; }
inline void DisposeTSMTEPreUpdateUPP(TSMTEPreUpdateUPP) {}
inline void DisposeTSMTEPostUpdateUPP(TSMTEPostUpdateUPP) {}

// The TextEdit interface record of a 'tmTE' document: its owner fills it in and may change it
// at any time; the adapter reads it at each change.
struct TSMTERec {
    TEHandle textH = nullptr;
    TSMTEPreUpdateUPP preUpdateProc = nullptr;
    TSMTEPostUpdateUPP postUpdateProc = nullptr;
    SInt32 updateFlag = 0;
    RefCon refCon = 0;  // pointer-sized: it carries the owner
};
using TSMTERecPtr = TSMTERec*;
using TSMTERecHandle = TSMTERec**;

OSErr InitTSMAwareApplication();
OSErr CloseTSMAwareApplication();

// One interface type: kTextService, or kTSMTEInterfaceType, for which refcon is the address of
// a TSMTERecHandle that receives the new (zeroed) record.
OSErr NewTSMDocument(SInt16 numOfInterface, const OSType* supportedInterfaceTypes, TSMDocumentID* idocID,
                     RefCon refcon);
// Deactivates the document first; the record handle is disposed with it.
OSErr DeleteTSMDocument(TSMDocumentID idocID);
// Activating a document deactivates the active one (confirming what it was composing).
OSErr ActivateTSMDocument(TSMDocumentID idocID);
// Confirms the composition first.
OSErr DeactivateTSMDocument(TSMDocumentID idocID);
// Confirms the composition at once: the post-update hook sees it as fixed text before this
// returns. Does nothing without a composition.
OSErr FixTSMDocument(TSMDocumentID idocID);
// With a null document, the setting for every document.
OSErr UseInputWindow(TSMDocumentID idocID, Boolean useWindow);

// The keyboard is not switched for the user: script changes stay with the system's input method.
inline void KeyScript(SInt16) {}

namespace textservices {

// What the adapter asks of the input method beneath it.
class InputMethod {
public:
    virtual ~InputMethod() = default;
    // Composition is wanted; `caret` is the caret's place on the screen (global).
    virtual void Start(const Rect& caret) = 0;
    virtual void Stop() = 0;
    // The composition was confirmed by the program: forget it.
    virtual void Clear() = 0;
};

// Hooks the adapter into the Event Manager and answers the Gestalt selectors 'tsmv' and 'tmTE'.
void Install();
// Unhooks it; the Gestalt selectors then answer absent.
void Remove();
bool IsInstalled();

// The input method the adapter talks to; null (the default) is the current back end's.
void SetInputMethod(InputMethod* method);

// One text-input or text-editing event; answers whether the adapter took it (when not, the
// Event Manager turns committed text into key-down events).
bool HandleText(const toolbox::RawEvent& raw);
// Answers whether a key event is swallowed because a composition is shown.
bool SwallowsKey(const toolbox::RawEvent& raw);

bool IsComposing();
TSMDocumentID ActiveDocument();

// Drops every document and composition, for tests.
void Reset();

}  // namespace textservices
