/*
 * Carries text from an input method into TextEdit records, where a composition stands inline as an
 * input area until it is confirmed, replaced or cancelled. Install hooks HandleText and
 * SwallowsKey into the events; editing text goes to Compose or CancelComposition, and confirmed
 * text to Commit. They share one State with the documents, the active one and at most one
 * composition. A document has to be created and activated before text can go inline. The program's
 * pre-update procedure may change any of this, so the record and the composition are looked up
 * again after it runs.
 */
#include "platform/toolbox/TextServices.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Gestalt.h"
#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/core/Ticks.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Events.h"

struct OpaqueTSMDocumentID {
    OSType type = kTextService;
    // Set only for documents of type kTSMTEInterfaceType. It is a Memory Manager handle, so
    // whoever drops the document must dispose of it separately.
    TSMTERecHandle record = nullptr;
    bool useWindow = false;
};

namespace {

// How long after a fix the input method may send the fixed text again.
constexpr UInt32 kRepeatTicks = 30;

// The text itself is already in the record between start and end; this only remembers where. A
// default value means that nothing is being composed.
struct Composition {
    bool on = false;
    TEHandle te = nullptr;
    TSMDocumentID doc = nullptr;
    SInt32 start = 0;  // the input area, bytes
    SInt32 end = 0;
    // Kept beside the record's Shift-JIS bytes because a later repeat from the input method
    // arrives as UTF-8 and is compared with this.
    std::string utf8;  // as the input method last showed it
    SInt32 dropped = 0;  // characters of it that Shift-JIS cannot hold
};

struct State {
    // The IDs handed out are the addresses of these objects; unique_ptr keeps them fixed while the
    // vector grows.
    std::vector<std::unique_ptr<OpaqueTSMDocumentID>> docs;
    TSMDocumentID active = nullptr;
    bool useWindowForAll = false;
    bool installed = false;
    // Not owned. Null selects the back end's method.
    textservices::InputMethod* method = nullptr;
    Composition comp;
    // Text confirmed by the program: an input method that commits on reset sends it again.
    bool justFixed = false;
    UInt32 fixedAt = 0;
    std::string lastFixed;
};

State& S()
{
    static State s;
    return s;
}

// Compares addresses without reading through doc, so an ID already deleted can be tested.
bool Known(TSMDocumentID doc)
{
    for (const auto& d : S().docs)
        if (d.get() == doc) return true;
    return false;
}

// The back end's input method when no other is set.
class BackendMethod : public textservices::InputMethod {
public:
    void Start(const Rect& caret) override
    {
        if (auto* b = toolbox::CurrentBackend()) b->StartTextInput(caret);
    }
    void Stop() override
    {
        if (auto* b = toolbox::CurrentBackend()) b->StopTextInput();
    }
    void Clear() override
    {
        if (auto* b = toolbox::CurrentBackend()) b->ClearComposition();
    }
};

textservices::InputMethod& Method()
{
    static BackendMethod backend;
    return S().method ? *S().method : backend;
}

// The record of the active document when input goes inline into a live TextEdit record.
TSMTERec* InlineTarget()
{
    auto& s = S();
    TSMDocumentID d = s.active;
    // Both levels of the record handle are checked, because a window document has none.
    if (!d || d->type != kTSMTEInterfaceType || !d->record || !*d->record) return nullptr;
    if (d->useWindow || s.useWindowForAll) return nullptr;
    TSMTERec* r = *d->record;
    // The program supplies textH and may dispose of the TextEdit record while the document is
    // still active.
    if (!r->textH || !textedit::IsAlive(r->textH)) return nullptr;
    return r;
}

// Forgets a composition whose record went away or changed under it (another owner bound).
void CheckComposition()
{
    // Run before the composition is used. If on is still true afterwards, InlineTarget has a
    // record and the area lies within its text.
    auto& c = S().comp;
    if (!c.on) return;
    TSMTERec* r = InlineTarget();
    bool ok = r && r->textH == c.te && S().active == c.doc;
    if (ok) {
        const SInt32 len = (**c.te).teLength;
        ok = c.start >= 0 && c.start <= c.end && c.end <= len;
    }
    if (!ok) {
        // Only the marking goes; the composed text stays in the record. The old record may be gone
        // already, hence the test.
        if (textedit::IsAlive(c.te)) textedit::SetInputArea(c.te, -1, -1, -1, -1);
        c = Composition{};
        Method().Clear();
    }
}

void CallPre(TSMTERec& r)
{
    if (!r.preUpdateProc) return;
    try {
        r.preUpdateProc(r.textH, r.refCon);
    } catch (...) {
        // The owner's failure stays with the owner; the input goes on.
    }
}

// fix is the number of bytes confirmed, 0 while composing or on cancel; ia to ib is the input
// area, pa to pb the part to keep in view. The procedure and its value come as arguments, so
// Compose can read them before it edits.
void CallPost(TEHandle te, TSMTEPostUpdateUPP post, RefCon ref, SInt32 fix, SInt32 ia, SInt32 ib, SInt32 pa, SInt32 pb)
{
    if (!post) return;
    try {
        post(te, fix, ia, ib, pa, pb, ref);
    } catch (...) {
    }
}

// Shift-JIS bytes of UTF-8 text, character by character: the byte offset where each character
// starts (one more entry at the end) and the count of characters without a Shift-JIS code.
struct Converted {
    std::string bytes;
    std::vector<SInt32> offsets;
    SInt32 dropped = 0;
    bool multiByte = false;
};

// A one-byte character followed by a two-byte one gives offsets 0, 1, 3. A dropped character still
// gets an entry, equal to the next one, so the input method's character positions remain valid
// indexes.
Converted Convert(std::string_view utf8)
{
    Converted out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<UInt8>(utf8[i]);
        // The lead byte gives the length of the UTF-8 sequence; the next line shortens a sequence
        // cut off at the end of the text.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        len = std::min(len, utf8.size() - i);
        out.offsets.push_back(static_cast<SInt32>(out.bytes.size()));
        const std::string_view one = utf8.substr(i, len);
        if (cp932::Representable(one)) {
            const std::string b = cp932::FromUTF8(one);
            if (b.size() > 1) out.multiByte = true;
            out.bytes += b;
        } else {
            ++out.dropped;
        }
        i += len;
    }
    out.offsets.push_back(static_cast<SInt32>(out.bytes.size()));
    return out;
}

// Cuts bytes so that the text stays within TextEdit's limit.
void FitRoom(std::string& bytes, TEHandle te, SInt32 replaced)
{
    // The bytes about to be replaced give their room back.
    const SInt32 room = kTEMaxLength - ((**te).teLength - replaced);
    if (static_cast<SInt32>(bytes.size()) <= room) return;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t n = cp932::CharLength(bytes, i);
        // Stops at a whole character: with room for 3 bytes, two double-byte characters are cut to
        // one, 2 bytes long.
        if (static_cast<SInt32>(i + n) > room) break;
        i += n;
    }
    bytes.resize(i);
    SysBeep(1);
}

Rect CaretOnScreen(TEHandle te, SInt32 offset)
{
    GrafPtr saved;
    GetPort(&saved);
    // LocalToGlobal works in the current port, so the record's own port is set for the conversion
    // and the caller's restored after it.
    if ((**te).inPort) SetPort((**te).inPort);
    Point p = TEGetPoint(static_cast<SInt16>(offset), te);
    SInt16 height = 0;
    TEGetStyle(static_cast<SInt16>(offset), nullptr, &height, nullptr, te);
    LocalToGlobal(&p);
    SetPort(saved);
    // One pixel wide and as high as the line, with the point from TEGetPoint as its bottom.
    return Rect{static_cast<SInt16>(p.v - height), p.h, p.v, static_cast<SInt16>(p.h + 1)};
}

// Replaces the input area (or the selection when none) by the composition's bytes.
void Compose(std::string_view utf8, SInt32 cursor, SInt32 length)
{
    auto& s = S();
    CheckComposition();
    TSMTERec* r = InlineTarget();
    if (!r) return;
    Converted cv = Convert(utf8);
    // The whole composition comes again with each change, so the beep sounds only when more
    // characters are lost than last time.
    if (cv.dropped > s.comp.dropped) SysBeep(1);
    if (cv.bytes.empty()) {
        // Nothing to show: the composition, if any, goes away as on cancel.
        if (!s.comp.on) return;
        utf8 = {};
    }
    TEHandle te = r->textH;
    CallPre(*r);
    // The pre-update procedure may have edited the text, changed the active document or disposed
    // of the record, so the target is found again and must be the same one.
    CheckComposition();
    r = InlineTarget();
    if (!r || r->textH != te) return;
    const bool had = s.comp.on;
    SInt32 start = had ? s.comp.start : (**te).selStart;
    SInt32 end = had ? s.comp.end : (**te).selEnd;
    FitRoom(cv.bytes, te, end - start);
    const SInt32 n = static_cast<SInt32>(cv.bytes.size());
    const SInt32 chars = static_cast<SInt32>(cv.offsets.size()) - 1;
    // Turns a character position into a byte offset. The offsets were made before FitRoom cut the
    // bytes, so those past the cut are held at n.
    auto byteAt = [&](SInt32 ch) { return std::min(cv.offsets[static_cast<size_t>(std::clamp(ch, 0, chars))], n); };
    SInt32 pinA, pinB;
    // A cursor outside the text means its end.
    if (cursor < 0 || cursor > chars) cursor = chars;
    if (length > 0) {
        pinA = start + byteAt(cursor);
        pinB = start + byteAt(cursor + length);
    } else {
        pinA = pinB = start + byteAt(cursor);
    }
    const TSMTEPostUpdateUPP post = r->postUpdateProc;
    const RefCon ref = r->refCon;
    const bool autoScroll = (r->updateFlag & kTSMTEAutoScroll) != 0;
    // Nothing is left to show, either because no character has a Shift-JIS code or because there
    // is no room. The old input area is removed as on cancel.
    if (n == 0) {
        textedit::ReplaceRange(te, start, end, nullptr, 0, start);
        s.comp = Composition{};
        textedit::SetInputArea(te, -1, -1, -1, -1);
        CallPost(te, post, ref, 0, start, start, start, start);
        return;
    }
    if (!textedit::ReplaceRange(te, start, end, cv.bytes.data(), n, pinB)) return;
    s.comp.on = true;
    s.comp.te = te;
    s.comp.doc = s.active;
    s.comp.start = start;
    s.comp.end = start + n;
    s.comp.utf8 = std::string(utf8);
    s.comp.dropped = cv.dropped;
    // New composing means that the next confirmed text is not a repeat of the earlier one.
    s.justFixed = false;
    // Without a length there is only a caret and no highlighted part, which is passed as -1.
    textedit::SetInputArea(te, start, start + n, length > 0 ? pinA : -1, length > 0 ? pinB : -1);
    if (autoScroll) textedit::ShowPlace(te, pinA);
    // Called on each change so that the input method follows the caret on screen.
    Method().Start(CaretOnScreen(te, pinA));
    CallPost(te, post, ref, 0, start, start + n, pinA, pinB);
}

// Takes the composed text out of the record again and leaves the caret where it began.
void CancelComposition()
{
    auto& s = S();
    CheckComposition();
    if (!s.comp.on) return;
    TSMTERec* r = InlineTarget();
    // Not null here: CheckComposition keeps a composition only while there is an inline target.
    TEHandle te = r->textH;
    CallPre(*r);
    CheckComposition();
    r = InlineTarget();
    if (!s.comp.on || !r || r->textH != te) return;
    const SInt32 start = s.comp.start, end = s.comp.end;
    s.comp = Composition{};
    textedit::ReplaceRange(te, start, end, nullptr, 0, start);
    textedit::SetInputArea(te, -1, -1, -1, -1);
    CallPost(te, r->postUpdateProc, r->refCon, 0, start, start, start, start);
}

// Confirmed bytes replace the input area (or the selection); no input area remains.
void CommitBytes(TSMTERec* r, std::string bytes)
{
    auto& s = S();
    TEHandle te = r->textH;
    CallPre(*r);
    CheckComposition();
    r = InlineTarget();
    if (!r || r->textH != te) return;
    const bool had = s.comp.on;
    // With a composition the input area is replaced; without one, the current selection, as in
    // typing.
    const SInt32 start = had ? s.comp.start : (**te).selStart;
    const SInt32 end = had ? s.comp.end : (**te).selEnd;
    FitRoom(bytes, te, end - start);
    const SInt32 n = static_cast<SInt32>(bytes.size());
    s.comp = Composition{};
    if (!textedit::ReplaceRange(te, start, end, bytes.data(), n, start + n)) return;
    textedit::SetInputArea(te, -1, -1, -1, -1);
    const SInt32 caret = start + n;
    if (r->updateFlag & kTSMTEAutoScroll) textedit::ShowPlace(te, caret);
    // The area is empty now, so all four positions are the caret and fix carries the bytes
    // inserted.
    CallPost(te, r->postUpdateProc, r->refCon, n, caret, caret, caret, caret);
}

// True means the text has been dealt with; false leaves it to the caller, as for plain typing.
bool Commit(std::string_view utf8, bool confirmed)
{
    auto& s = S();
    CheckComposition();
    // The flag is spent on the first text that arrives, matching or not, so the same word
    // confirmed once more after that goes in.
    if (s.justFixed && !s.comp.on) {
        s.justFixed = false;
        // The input method repeating what was fixed comes at once, before anything else.
        if (utf8 == s.lastFixed && TickCount() - s.fixedAt <= kRepeatTicks) return true;
    }
    TSMTERec* r = InlineTarget();
    if (!r) return false;
    Converted cv = Convert(utf8);
    // Single-byte text without a composition is typing: key events, through the key filters.
    // A space the input method confirms on its own is the method's text, as a full-width one
    // is: it separates the parts of a name for the reading.
    if (!s.comp.on && !cv.multiByte && !(confirmed && cv.bytes == " ")) return false;
    // Characters already reported while composing do not beep a second time.
    if (cv.dropped > (s.comp.on ? s.comp.dropped : 0)) SysBeep(1);
    // None of the text has a Shift-JIS code, so what was being composed goes away.
    if (cv.bytes.empty()) {
        CancelComposition();
        return true;
    }
    CommitBytes(r, std::move(cv.bytes));
    // CommitBytes has run the program's procedures, so the target is looked up again before its
    // caret is used.
    if (auto* t = InlineTarget()) Method().Start(CaretOnScreen(t->textH, (**t->textH).selStart));
    return true;
}

// Confirms what is being composed in the document's record, at once.
void FixComposition(TSMDocumentID doc)
{
    // The bytes are already in the record, so none are replaced: the marking goes and the caret
    // moves behind them.
    auto& s = S();
    CheckComposition();
    if (!s.comp.on || s.comp.doc != doc) return;
    TSMTERec* r = InlineTarget();
    if (!r) return;
    TEHandle te = r->textH;
    const std::string shown = s.comp.utf8;
    CallPre(*r);
    CheckComposition();
    r = InlineTarget();
    if (!s.comp.on || !r || r->textH != te) return;
    const SInt32 start = s.comp.start, end = s.comp.end;
    s.comp = Composition{};
    TESetSelect(end, end, te);
    textedit::SetInputArea(te, -1, -1, -1, -1);
    // Set before Clear, since a method that commits on reset may send the text again from there
    // and Commit has to recognise it.
    s.justFixed = true;
    s.fixedAt = TickCount();
    s.lastFixed = shown;
    Method().Clear();
    CallPost(te, r->postUpdateProc, r->refCon, end - start, end, end, end, end);
}

// Only drops the reference. The record is being disposed of, so its input area is not touched.
void ForgetRecord(TEHandle te)
{
    auto& c = S().comp;
    if (c.on && c.te == te) c = Composition{};
}

}  // namespace

OSErr InitTSMAwareApplication()
{
    textservices::Install();
    return noErr;
}

OSErr CloseTSMAwareApplication()
{
    textservices::Remove();
    return noErr;
}

OSErr NewTSMDocument(SInt16 numOfInterface, const OSType* supportedInterfaceTypes, TSMDocumentID* idocID, RefCon refcon)
{
    if (!idocID) return paramErr;
    *idocID = nullptr;
    if (numOfInterface < 1 || !supportedInterfaceTypes) return paramErr;
    // Only the first interface in the list counts; further ones are not looked at.
    const OSType type = supportedInterfaceTypes[0];
    if (type != kTextService && type != kTSMTEInterfaceType) return tsmUnsupportedTypeErr;
    auto doc = std::make_unique<OpaqueTSMDocumentID>();
    doc->type = type;
    if (type == kTSMTEInterfaceType) {
        Handle h = NewHandleClear(sizeof(TSMTERec));
        if (!h) return memFullErr;
        doc->record = reinterpret_cast<TSMTERecHandle>(h);
        **doc->record = TSMTERec{};
        // For this type refcon is the address where the program wants the record handle, through
        // which it then sets textH and its procedures.
        if (refcon) *reinterpret_cast<TSMTERecHandle*>(refcon) = doc->record;
    }
    *idocID = doc.get();
    // Moving the pointer leaves the object where it is, so the ID just given out stays valid.
    S().docs.push_back(std::move(doc));
    return noErr;
}

OSErr DeleteTSMDocument(TSMDocumentID idocID)
{
    auto& s = S();
    if (!Known(idocID)) return tsmInvalidDocIDErr;
    // Deactivation confirms an open composition, which needs the document's record and so has to
    // come before the disposal.
    if (s.active == idocID) DeactivateTSMDocument(idocID);
    if (s.comp.doc == idocID) s.comp = Composition{};
    for (auto it = s.docs.begin(); it != s.docs.end(); ++it)
        if (it->get() == idocID) {
            if ((*it)->record) DisposeHandle(reinterpret_cast<Handle>((*it)->record));
            s.docs.erase(it);
            break;
        }
    return noErr;
}

OSErr ActivateTSMDocument(TSMDocumentID idocID)
{
    auto& s = S();
    if (!Known(idocID)) return tsmInvalidDocIDErr;
    // Only one document is active at a time; the earlier one has its composition confirmed on the
    // way out.
    if (s.active && s.active != idocID) DeactivateTSMDocument(s.active);
    s.active = idocID;
    // Stays empty when input does not go inline.
    Rect caret{};
    if (TSMTERec* r = InlineTarget()) caret = CaretOnScreen(r->textH, (**r->textH).selStart);
    Method().Start(caret);
    return noErr;
}

OSErr DeactivateTSMDocument(TSMDocumentID idocID)
{
    auto& s = S();
    if (!Known(idocID)) return tsmInvalidDocIDErr;
    if (s.active != idocID) return tsmDocNotActiveErr;
    // Done while the document is still active, because InlineTarget answers only for the active
    // one.
    FixComposition(idocID);
    // Confirming runs the program's procedures, which may have activated another document; that
    // one must not be stopped.
    if (s.active == idocID) {
        s.active = nullptr;
        Method().Stop();
    }
    return noErr;
}

OSErr FixTSMDocument(TSMDocumentID idocID)
{
    auto& s = S();
    if (!Known(idocID)) return tsmInvalidDocIDErr;
    if (s.active != idocID) return tsmDocNotActiveErr;
    FixComposition(idocID);
    return noErr;
}

// A null ID sets the choice for all documents; input goes to the window if either that or the
// document's own flag is set.
OSErr UseInputWindow(TSMDocumentID idocID, Boolean useWindow)
{
    auto& s = S();
    if (idocID && !Known(idocID)) return tsmInvalidDocIDErr;
    // A composition shown inline is confirmed before input moves to the window.
    if (useWindow && s.comp.on && (!idocID || s.comp.doc == idocID)) FixComposition(s.comp.doc);
    // Set after the confirmation: with the flag on, InlineTarget finds nothing and the composition
    // would be forgotten instead.
    if (idocID) idocID->useWindow = useWindow != 0;
    else s.useWindowForAll = useWindow != 0;
    return noErr;
}

namespace textservices {

void Install()
{
    auto& s = S();
    s.installed = true;
    events::SetTextInputHook([](const toolbox::RawEvent& raw) { return HandleText(raw); });
    events::SetKeyHook([](const toolbox::RawEvent& raw) { return SwallowsKey(raw); });
    textedit::SetDisposeHook([](TEHandle te) { ForgetRecord(te); });
    SetGestaltValue(gestaltTSMgrVersion, kTSMVersion);
    // The Gestalt constant is a bit number, so it is shifted into a mask.
    SetGestaltValue(gestaltTSMTEAttr, 1 << gestaltTSMTEPresent);
}

// Unhooks only; documents and any composition stay until Reset.
void Remove()
{
    auto& s = S();
    s.installed = false;
    events::SetTextInputHook(nullptr);
    events::SetKeyHook(nullptr);
    textedit::SetDisposeHook(nullptr);
    RemoveGestaltValue(gestaltTSMgrVersion);
    RemoveGestaltValue(gestaltTSMTEAttr);
}

bool IsInstalled() { return S().installed; }

// The caller keeps ownership and must keep the method alive while it is set. Null goes back to the
// back end.
void SetInputMethod(InputMethod* method) { S().method = method; }

// True tells the event side that the text is used up. Empty editing text is how the input method
// reports a cancelled composition.
bool HandleText(const toolbox::RawEvent& raw)
{
    if (raw.kind == toolbox::RawEvent::TextEditing) {
        CheckComposition();
        if (raw.text.empty()) {
            CancelComposition();
            return true;
        }
        // Without an inline target the input method shows the composition itself.
        if (!InlineTarget()) return true;
        Compose(raw.text, raw.editCursor, raw.editLength);
        return true;
    }
    if (raw.kind == toolbox::RawEvent::TextInput) return Commit(raw.text, raw.confirmed);
    return false;
}

bool SwallowsKey(const toolbox::RawEvent& raw)
{
    if (raw.kind == toolbox::RawEvent::KeyDown) S().justFixed = false;  // typing goes on after a fix
    // Command keys still reach the program while composing.
    if (!S().comp.on || (raw.modifiers & cmdKey)) return false;
    switch (raw.charCode) {
    case kBackspaceCharCode:
    case kReturnCharCode:
    case kEnterCharCode:
    case kEscapeCharCode:
    case kTabCharCode:  // with Shift too: a composition is never left for the next field
    case kLeftArrowCharCode:
    case kRightArrowCharCode:
    case kUpArrowCharCode:
    case kDownArrowCharCode:
    case kDeleteCharCode:
        // These keys edit or steer the composition in the input method; passed on as well, they
        // would also act on the text around it.
        return true;
    default:
        return false;
    }
}

// Can itself end a composition, when the record under it has changed or gone.
bool IsComposing()
{
    CheckComposition();
    return S().comp.on;
}

TSMDocumentID ActiveDocument() { return S().active; }

// Clears documents and input state but leaves the hooks, the installed flag and the chosen input
// method in place.
void Reset()
{
    auto& s = S();
    // Disposed of before the clear, as the documents do not free their record handles themselves.
    for (auto& d : s.docs)
        if (d->record) DisposeHandle(reinterpret_cast<Handle>(d->record));
    s.docs.clear();
    s.active = nullptr;
    s.useWindowForAll = false;
    s.comp = Composition{};
    s.justFixed = false;
    s.lastFixed.clear();
}

}  // namespace textservices
