/*
 * Builds a modal colour dialog in memory and runs it until the user confirms or cancels. GetColor
 * keeps a State on its stack and stores its address in the window's reference, where the draw
 * procs and field handling find it through StateOf. Clicks on patches and on the old sample go
 * straight to ShowColor, while typed text goes through FieldTyped first; ShowColor updates the
 * current colour and repaints the patches and the new sample. Palette and ItemRect supply the
 * colours and layout used for both building and drawing.
 */
#include "platform/toolbox/ColorPicker.h"

#include <cmath>
#include <string>

#include "platform/core/SysBeep.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/BuiltDialog.h"
#include "platform/toolbox/Theme.h"
#include "platform/toolbox/Windows.h"

namespace colorpicker {

namespace {

constexpr SInt16 kWidth = 360;
constexpr SInt16 kHeight = 264;
constexpr int kPatch = 22;
constexpr int kPitch = 26;
constexpr int kPaletteTop = 40;
constexpr int kPaletteLeft = 16;
constexpr int kFieldsTop = 152;
constexpr int kSamplesTop = 184;

// Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 0x12 becomes
// 0x1212. Shifting right by 8 gives the byte back.
UInt16 Wide(int v8) { return static_cast<UInt16>(v8 * 257); }

// A colour from hue (degrees), saturation and value (0 to 1).
RGBColor FromHSV(double h, double s, double v)
{
    // c is the spread between the strongest and weakest channel, x the middle channel and m the
    // amount added to all three. Hue 30 with s = v = 1 gives c = 1, x = 0.5, m = 0, hence 255,
    // 128, 0.
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h / 60.0) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    const auto to8 = [m](double t) { return static_cast<int>(std::lround((t + m) * 255.0)); };
    return RGBColor{Wide(to8(r)), Wide(to8(g)), Wide(to8(b))};
}

// What the dialog shows while it runs; the dialog window's reference points to it.
struct State {
    RGBColor original{};
    RGBColor current{};
    // Holds the last accepted text, which FieldTyped puts back when it refuses an entry.
    std::string fields[3];  // as typed, Shift-JIS digits
};

// Valid only after GetColor has stored the State's address in the window.
State& StateOf(DialogPtr d) { return *reinterpret_cast<State*>(GetWRefCon(GetDialogWindow(d))); }

// Returns a reference, so callers can assign through it; any index other than 0 or 1 means blue.
UInt16& Channel(RGBColor& c, int i) { return i == 0 ? c.red : i == 1 ? c.green : c.blue; }

void DrawSample(const Rect& box, const RGBColor& color, bool chosen)
{
    theme::Fill(box, color);
    theme::Frame(box, theme::kEdge);
    if (chosen) {
        // The ring is two one-pixel frames, two pixels and then one pixel outside the box, so the
        // sample itself is not covered.
        Rect ring = box;
        InsetRect(&ring, -2, -2);
        theme::Frame(ring, theme::kAccent);
        InsetRect(&ring, 1, 1);
        theme::Frame(ring, theme::kAccent);
    }
}

void DrawPatch(DialogPtr d, DialogItemIndex item)
{
    const RGBColor c = Palette()[static_cast<size_t>(item - kFirstPatch)];
    // The comparison uses the full 16-bit channels, so a starting colour that is merely close to a
    // patch gets no ring.
    DrawSample(ItemRect(item), c, c == StateOf(d).current);
}

void DrawNewSample(DialogPtr d, DialogItemIndex item) { DrawSample(ItemRect(item), StateOf(d).current, false); }
void DrawOldSample(DialogPtr d, DialogItemIndex item) { DrawSample(ItemRect(item), StateOf(d).original, false); }

void Redraw(DialogPtr d, DialogItemIndex item)
{
    // The ring of a chosen patch reaches two pixels outside it.
    Rect r = ItemRect(item);
    InsetRect(&r, -2, -2);
    GrafPtr save;
    GetPort(&save);
    SetPortWindowPort(GetDialogWindow(d));
    // Erasing the enlarged rectangle removes the ring of a patch that is no longer chosen.
    EraseRect(&r);
    if (item == kNewSample) DrawNewSample(d, item);
    else if (item == kOldSample) DrawOldSample(d, item);
    else DrawPatch(d, item);
    SetPort(save);
}

// Pass inFields as false when the change came from typing: rewriting the text would disturb the
// entry, and would turn an emptied field into "0".
void ShowColor(DialogPtr d, const RGBColor& c, bool inFields)
{
    State& s = StateOf(d);
    s.current = c;
    if (inFields) {
        for (int i = 0; i < 3; ++i) {
            s.fields[i] = std::to_string(Channel(s.current, i) >> 8);
            Str255 t;
            // Str255 is a Pascal string: the length goes in byte 0 and the characters start at
            // byte 1.
            t[0] = static_cast<UInt8>(s.fields[i].size());
            for (size_t k = 0; k < s.fields[i].size(); ++k) t[k + 1] = static_cast<UInt8>(s.fields[i][k]);
            SetDialogItemText(d, static_cast<DialogItemIndex>(kRedField + 2 * i), t);
        }
        // New values in the fields: the one with the keyboard is typed over.
        SelectDialogItemText(d, static_cast<DialogItemIndex>(GetDialogKeyboardFocusItem(d)), 0, 32767);
    }
    // The chosen colour may have left one patch and reached another, so the whole palette is
    // repainted.
    for (DialogItemIndex i = kFirstPatch; i <= kLastPatch; ++i) Redraw(d, i);
    Redraw(d, kNewSample);
}

// Keys other than digits never reach the fields: refused with a beep, the field and its selection
// stay as they were.
Boolean RefuseNonDigits(DialogPtr, EventRecord* e, DialogItemIndex*)
{
    if (e->what != keyDown && e->what != autoKey) return false;
    const auto ch = static_cast<UInt8>(e->message & charCodeMask);
    // Command keys, control characters such as Return, Tab and Backspace, and forward delete pass
    // through, so editing and the dialog's own keys still work.
    if ((e->modifiers & cmdKey) || ch < 0x20 || ch == kDeleteCharCode || (ch >= '0' && ch <= '9')) return false;
    SysBeep(1);
    // The key becomes a null event, and false tells ModalDialog to go on with the altered event as
    // usual.
    e->what = nullEvent;
    return false;
}

// Takes what was typed into a field: digits up to 255; anything else is refused and the field
// keeps what it had.
void FieldTyped(DialogPtr d, int channel)
{
    State& s = StateOf(d);
    const DialogItemIndex item = static_cast<DialogItemIndex>(kRedField + 2 * channel);
    Str255 t;
    GetDialogItemText(d, item, t);
    const std::string typed(reinterpret_cast<const char*>(t + 1), t[0]);
    // The length and digit tests come before std::stoi, so it sees at most three digits and cannot
    // throw. "255" passes and "256" is refused. Digits are tested again because the key filter
    // lets command keys through.
    bool good = typed.size() <= 3;
    for (char ch : typed) good = good && ch >= '0' && ch <= '9';
    if (good && !typed.empty() && std::stoi(typed) > 255) good = false;
    if (!good) {
        SysBeep(1);
        Str255 back;
        back[0] = static_cast<UInt8>(s.fields[channel].size());
        for (size_t k = 0; k < s.fields[channel].size(); ++k) back[k + 1] = static_cast<UInt8>(s.fields[channel][k]);
        SetDialogItemText(d, item, back);
        return;
    }
    s.fields[channel] = typed;
    RGBColor c = s.current;
    // An empty field counts as 0 while the user is retyping, and the field itself stays empty.
    Channel(c, channel) = Wide(typed.empty() ? 0 : std::stoi(typed));
    ShowColor(d, c, false);
}

}  // namespace

const std::vector<RGBColor>& Palette()
{
    static const std::vector<RGBColor> colors = [] {
        std::vector<RGBColor> v;
        for (int i = 0; i < kPatchColumns; ++i) {
            // With 12 columns the steps run 255, 232, 209 and so on; the last is 255 - 11 * 255 /
            // 11 = 0, exactly black.
            const UInt16 g = Wide(255 - i * 255 / (static_cast<int>(kPatchColumns) - 1));
            v.push_back(RGBColor{g, g, g});
        }
        for (double sv : {0.0, 1.0, 2.0})
            for (int i = 0; i < kPatchColumns; ++i) {
                // Twelve columns put the hues 30 degrees apart, starting at red.
                const double hue = i * 360.0 / static_cast<int>(kPatchColumns);
                v.push_back(sv == 0.0 ? FromHSV(hue, 0.35, 1.0) : sv == 1.0 ? FromHSV(hue, 1.0, 1.0) : FromHSV(hue, 1.0, 0.55));
            }
        return v;
    }();
    return colors;
}

Rect ItemRect(DialogItemIndex item)
{
    using dialogs::ItemBox;
    if (item >= kFirstPatch && item <= kLastPatch) {
        const int n = item - kFirstPatch;
        // Division gives the row and remainder the column: n = 13 is row 1, column 1, so top is 40
        // + 26 = 66 and left is 16 + 26 = 42.
        return ItemBox(kPaletteTop + n / kPatchColumns * kPitch, kPaletteLeft + n % kPatchColumns * kPitch, kPatch, kPatch);
    }
    switch (item) {
    case ok: return ItemBox(kHeight - 36, kWidth - 96, 20, 80);
    case cancel: return ItemBox(kHeight - 36, kWidth - 192, 20, 86);
    case kPrompt: return ItemBox(12, 16, 18, kWidth - 32);
    case kRedField - 1: return ItemBox(kFieldsTop + 2, 16, 18, 24);
    case kRedField: return ItemBox(kFieldsTop, 40, 20, 44);
    case kGreenField - 1: return ItemBox(kFieldsTop + 2, 104, 18, 24);
    case kGreenField: return ItemBox(kFieldsTop, 128, 20, 44);
    case kBlueField - 1: return ItemBox(kFieldsTop + 2, 192, 18, 24);
    case kBlueField: return ItemBox(kFieldsTop, 216, 20, 44);
    case kNewSample - 1: return ItemBox(kSamplesTop + 6, 16, 18, 64);
    case kNewSample: return ItemBox(kSamplesTop, 84, 30, 64);
    case kOldSample - 1: return ItemBox(kSamplesTop + 6, 172, 18, 52);
    case kOldSample: return ItemBox(kSamplesTop, 228, 30, 64);
    default: return Rect{};
    }
}

Point ItemCentre(DialogItemIndex item)
{
    const Point origin = dialogs::DefaultOrigin(kWidth, kHeight);
    const Rect r = ItemRect(item);
    return Point{static_cast<SInt16>(origin.v + (r.top + r.bottom) / 2), static_cast<SInt16>(origin.h + (r.left + r.right) / 2)};
}

}  // namespace colorpicker

Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
    using namespace colorpicker;
    if (outColor == nullptr) return false;
    dialogs::BuiltItems items;
    // Items are numbered in the order they are added, so this sequence must match the item
    // constants: buttons 1 and 2, prompt 3, patches 4 to 51, then each label just before its field
    // or sample.
    items.Add(ctrlItem | btnCtrl, ItemRect(ok), "OK");
    items.Add(ctrlItem | btnCtrl, ItemRect(cancel), "キャンセル");
    if (prompt != nullptr && prompt[0] > 0)
        items.AddShiftJIS(statText | itemDisable, ItemRect(kPrompt),
                          std::string_view(reinterpret_cast<const char*>(prompt + 1), prompt[0]));
    else
        items.Add(statText | itemDisable, ItemRect(kPrompt), "色を選んでください");
    for (DialogItemIndex i = kFirstPatch; i <= kLastPatch; ++i) items.Add(userItem, ItemRect(i), "");
    items.Add(statText | itemDisable, ItemRect(kRedField - 1), "赤");
    items.Add(editText, ItemRect(kRedField), "");
    items.Add(statText | itemDisable, ItemRect(kGreenField - 1), "緑");
    items.Add(editText, ItemRect(kGreenField), "");
    items.Add(statText | itemDisable, ItemRect(kBlueField - 1), "青");
    items.Add(editText, ItemRect(kBlueField), "");
    items.Add(statText | itemDisable, ItemRect(kNewSample - 1), "新しい色");
    // Disabled, so a click on the new sample is not reported; the old sample is left enabled
    // because clicking it restores the colour.
    items.Add(userItem | itemDisable, ItemRect(kNewSample), "");
    items.Add(statText | itemDisable, ItemRect(kOldSample - 1), "元の色");
    items.Add(userItem, ItemRect(kOldSample), "");

    dialogs::StBuiltDialog dialog(items, "色の選択", kWidth, kHeight);
    DialogPtr d = dialog.get();
    if (d == nullptr) return false;
    WindowPtr w = GetDialogWindow(d);
    // One negative coordinate is enough to keep the default position.
    if (where.h >= 0 && where.v >= 0) {
        MoveWindow(w, where.h, where.v, false);
        ConstrainWindowToScreen(w, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, nullptr);
    }
    State state;
    // Without inColor the starting colour is read from outColor, which must then already hold a
    // colour.
    state.original = inColor ? *inColor : *outColor;
    // This must come before the draw procs and ShowColor, which reach the State through the
    // window's reference.
    SetWRefCon(w, reinterpret_cast<RefCon>(&state));
    for (DialogItemIndex i = kFirstPatch; i <= kLastPatch; ++i) SetDialogItemDrawProc(d, i, DrawPatch);
    SetDialogItemDrawProc(d, kNewSample, DrawNewSample);
    SetDialogItemDrawProc(d, kOldSample, DrawOldSample);
    ShowColor(d, state.original, true);

    for (;;) {
        DialogItemIndex hit = 0;
        ModalDialog(RefuseNonDigits, &hit);
        if (hit == cancel) return false;
        if (hit == ok) {
            *outColor = state.current;
            return true;
        }
        if (hit >= kFirstPatch && hit <= kLastPatch)
            ShowColor(d, Palette()[static_cast<size_t>(hit - kFirstPatch)], true);
        else if (hit == kOldSample)
            ShowColor(d, state.original, true);
        else if (hit == kRedField || hit == kGreenField || hit == kBlueField)
            FieldTyped(d, (hit - kRedField) / 2);
    }
}
