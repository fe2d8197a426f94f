#pragma once
// The Appearance drawing: one light, flat look for window frames, menus, buttons, check boxes,
// radio buttons, scroll bars, sliders, pop-up buttons, bevel buttons, edit-text and list frames,
// list headers with a sort arrow, placards and colour swatches, in active, inactive and pressed
// states. Everything draws with QuickDraw into the current port.

#include <string_view>

#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/TextJustification.h"

using ThemeDrawState = UInt32;
using ThemeButtonKind = UInt16;
using ThemeButtonValue = UInt16;
using ThemeButtonAdornment = UInt16;
using ThemeMetric = UInt32;
using ThemeTextColor = SInt16;
using ThemeBrush = SInt16;
using ThemeFontID = UInt16;
using ThemeCursor = UInt32;
using ThemeMenuBarState = UInt16;
using ThemeMenuState = UInt16;
using ThemeMenuItemType = UInt16;

enum : ThemeDrawState { kThemeStateInactive = 0, kThemeStateActive = 1, kThemeStatePressed = 2 };

enum : ThemeButtonKind {
    kThemePushButton = 0,
    kThemeCheckBox = 1,
    kThemeRadioButton = 2,
    kThemeBevelButton = 3,
    kThemeArrowButton = 4,
    kThemePopupButton = 5,
    kThemeDisclosureButton = 6,
    kThemeIncDecButton = 7,
    kThemeSmallBevelButton = 8,
    kThemeMediumBevelButton = 3,
    kThemeLargeBevelButton = 9,
    kThemeListHeaderButton = 10,
    kThemeRoundButton = 11,
    kThemeLargeRoundButton = 12,
    kThemeSmallCheckBox = 13,
    kThemeSmallRadioButton = 14,
};

enum : ThemeButtonValue { kThemeButtonOff = 0, kThemeButtonOn = 1, kThemeButtonMixed = 2 };

enum : ThemeButtonAdornment {
    kThemeAdornmentNone = 0,
    kThemeAdornmentDefault = 1 << 0,
    kThemeAdornmentFocus = 1 << 2,
    kThemeAdornmentRightToLeft = 1 << 4,
    kThemeAdornmentDrawIndicatorOnly = 1 << 5,
    kThemeAdornmentHeaderButtonLeftNeighborSelected = 1 << 6,
    kThemeAdornmentHeaderButtonRightNeighborSelected = 1 << 7,
    kThemeAdornmentHeaderButtonSortUp = 1 << 8,
    kThemeAdornmentHeaderMenuButton = 1 << 9,
    kThemeAdornmentHeaderButtonNoShadow = 1 << 10,
    kThemeAdornmentHeaderButtonShadowOnly = 1 << 11,
    kThemeAdornmentNoShadow = 1 << 10,
    kThemeAdornmentArrowLeftArrow = 1 << 6,
    kThemeAdornmentArrowDownArrow = 1 << 7,
    kThemeAdornmentArrowDoubleArrow = 1 << 8,
    kThemeAdornmentArrowUpArrow = 1 << 9,
};

struct ThemeButtonDrawInfo {
    ThemeDrawState state = kThemeStateActive;
    ThemeButtonValue value = kThemeButtonOff;
    ThemeButtonAdornment adornment = kThemeAdornmentNone;
};

enum : ThemeMetric {
    kThemeMetricScrollBarWidth = 0,
    kThemeMetricSmallScrollBarWidth = 1,
    kThemeMetricCheckBoxHeight = 2,
    kThemeMetricRadioButtonHeight = 3,
    kThemeMetricEditTextWhitespace = 4,
    kThemeMetricEditTextFrameOutset = 5,
    kThemeMetricListBoxFrameOutset = 6,
    kThemeMetricFocusRectOutset = 7,
    kThemeMetricImageWellThickness = 8,
    kThemeMetricScrollBarOverlap = 9,
    kThemeMetricLargeTabHeight = 10,
    kThemeMetricLargeTabCapsWidth = 11,
    kThemeMetricTabFrameOverlap = 12,
    kThemeMetricTabIndentOrStyle = 13,
    kThemeMetricTabOverlap = 14,
    kThemeMetricSmallTabHeight = 15,
    kThemeMetricSmallTabCapsWidth = 16,
    kThemeMetricPushButtonHeight = 19,
    kThemeMetricListHeaderHeight = 20,
    kThemeMetricDisclosureTriangleHeight = 25,
    kThemeMetricDisclosureTriangleWidth = 26,
    kThemeMetricLittleArrowsHeight = 27,
    kThemeMetricLittleArrowsWidth = 28,
    kThemeMetricPopupButtonHeight = 30,
    kThemeMetricSmallPopupButtonHeight = 31,
    kThemeMetricLargeProgressBarThickness = 32,
    kThemeMetricPullDownHeight = 33,
    kThemeMetricSmallPushButtonHeight = 35,
    kThemeMetricSmallCheckBoxHeight = 36,
    kThemeMetricRelevanceIndicatorHeight = 38,
    kThemeMetricNormalProgressBarThickness = 58,
    kThemeMetricPrimaryGroupBoxContentInset = 68,
    kThemeMetricMenuBarHeight = 1000,  // ours: the menu bar
    kThemeMetricTitleBarHeight = 1001,  // ours: a document window's title bar
};

enum : ThemeTextColor {
    kThemeTextColorDialogActive = 1,
    kThemeTextColorDialogInactive = 2,
    kThemeTextColorAlertActive = 3,
    kThemeTextColorAlertInactive = 4,
    kThemeTextColorModelessDialogActive = 5,
    kThemeTextColorModelessDialogInactive = 6,
    kThemeTextColorWindowHeaderActive = 7,
    kThemeTextColorWindowHeaderInactive = 8,
    kThemeTextColorPlacardActive = 9,
    kThemeTextColorPlacardInactive = 10,
    kThemeTextColorPlacardPressed = 11,
    kThemeTextColorPushButtonActive = 12,
    kThemeTextColorPushButtonInactive = 13,
    kThemeTextColorPushButtonPressed = 14,
    kThemeTextColorBevelButtonActive = 15,
    kThemeTextColorBevelButtonInactive = 16,
    kThemeTextColorBevelButtonPressed = 17,
    kThemeTextColorPopupButtonActive = 18,
    kThemeTextColorPopupButtonInactive = 19,
    kThemeTextColorPopupButtonPressed = 20,
    kThemeTextColorIconLabel = 21,
    kThemeTextColorListView = 22,
    kThemeTextColorDocumentWindowTitleActive = 23,
    kThemeTextColorDocumentWindowTitleInactive = 24,
    kThemeTextColorMenuItemActive = 31,
    kThemeTextColorMenuItemSelected = 32,
    kThemeTextColorMenuItemDisabled = 33,
    kThemeTextColorBlack = -2,
    kThemeTextColorWhite = -1,
};

enum : ThemeBrush {
    kThemeBrushDialogBackgroundActive = 1,
    kThemeBrushDialogBackgroundInactive = 2,
    kThemeBrushAlertBackgroundActive = 3,
    kThemeBrushAlertBackgroundInactive = 4,
    kThemeBrushModelessDialogBackgroundActive = 5,
    kThemeBrushModelessDialogBackgroundInactive = 6,
    kThemeBrushUtilityWindowBackgroundActive = 7,
    kThemeBrushUtilityWindowBackgroundInactive = 8,
    kThemeBrushListViewSortColumnBackground = 9,
    kThemeBrushListViewBackground = 10,
    kThemeBrushIconLabelBackground = 11,
    kThemeBrushListViewSeparator = 12,
    kThemeBrushChasingArrows = 13,
    kThemeBrushDragHilite = 14,
    kThemeBrushDocumentWindowBackground = 15,
    kThemeBrushFinderWindowBackground = 16,
    kThemeBrushFocusHighlight = 19,
    kThemeBrushPrimaryHighlightColor = -3,
    kThemeBrushSecondaryHighlightColor = -4,
    kThemeBrushBlack = -5,
    kThemeBrushWhite = -2,
};

enum : ThemeFontID {
    kThemeSystemFont = 0,
    kThemeSmallSystemFont = 1,
    kThemeSmallEmphasizedSystemFont = 2,
    kThemeViewsFont = 3,
    kThemeEmphasizedSystemFont = 4,
    kThemeApplicationFont = 5,
    kThemeLabelFont = 6,
    kThemeMenuTitleFont = 100,
    kThemeMenuItemFont = 101,
    kThemeWindowTitleFont = 104,
    kThemePushButtonFont = 105,
    kThemeCurrentPortFont = 200,
};

enum : ThemeCursor {
    kThemeArrowCursor = 0,
    kThemeCopyArrowCursor = 1,
    kThemeAliasArrowCursor = 2,
    kThemeContextualMenuArrowCursor = 3,
    kThemeIBeamCursor = 4,
    kThemeCrossCursor = 5,
    kThemePlusCursor = 6,
    kThemeWatchCursor = 7,
    kThemeClosedHandCursor = 8,
    kThemeOpenHandCursor = 9,
    kThemePointingHandCursor = 10,
    kThemeCountingUpHandCursor = 11,
    kThemeCountingDownHandCursor = 12,
    kThemeCountingUpAndDownHandCursor = 13,
    kThemeSpinningCursor = 14,
    kThemeResizeLeftCursor = 15,
    kThemeResizeRightCursor = 16,
    kThemeResizeLeftRightCursor = 17,
    kThemeNotAllowedCursor = 18,
    kThemeResizeUpCursor = 19,
    kThemeResizeDownCursor = 20,
    kThemeResizeUpDownCursor = 21,
};

using ThemeTrackKind = UInt16;
enum : ThemeTrackKind { kThemeScrollBar = 0, kThemeSlider = 2, kThemeProgressBar = 3 };

struct ThemeTrackDrawInfo {
    ThemeTrackKind kind = kThemeScrollBar;
    Rect bounds{};
    SInt32 min = 0, max = 0, value = 0;
    UInt32 attributes = 0;  // kThemeTrackHorizontal ...
    ThemeDrawState enableState = kThemeStateActive;
    UInt8 pressState = 0;  // the part pressed (kControlUpButtonPart ... ) or 0
    SInt32 viewSize = 0;   // scroll bars: the visible span, for the thumb's length
};
enum : UInt32 { kThemeTrackHorizontal = 1 << 0, kThemeTrackRightToLeft = 1 << 1, kThemeTrackShowThumb = 1 << 2 };

OSStatus DrawThemeButton(const Rect* inBounds, ThemeButtonKind inKind, const ThemeButtonDrawInfo* inNewInfo,
                         const ThemeButtonDrawInfo* inPrevInfo, void* inEraseProc, void* inLabelProc, URefCon inUserData);
OSStatus GetThemeButtonContentBounds(const Rect* inBounds, ThemeButtonKind inKind, const ThemeButtonDrawInfo* inInfo,
                                     Rect* outBounds);
OSStatus DrawThemeEditTextFrame(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemeListBoxFrame(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemeFocusRect(const Rect* inRect, Boolean inHasFocus);
OSStatus DrawThemePlacard(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemePrimaryGroup(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemeSecondaryGroup(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemeSeparator(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemeWindowHeader(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemeGenericWell(const Rect* inRect, ThemeDrawState inState, Boolean inFillCenter);
OSStatus DrawThemePopupArrow(const Rect* bounds, UInt16 orientation, UInt16 size, ThemeDrawState state, void*, URefCon);
OSStatus DrawThemeTrack(const ThemeTrackDrawInfo* drawInfo, RgnHandle rgnGhost, void* eraseProc, URefCon eraseData);
OSStatus GetThemeMetric(ThemeMetric inMetric, SInt32* outMetric);
OSStatus GetThemeTextColor(ThemeTextColor inColor, SInt16 inDepth, Boolean inIsColorDevice, RGBColor* outColor);
OSStatus GetThemeBrushAsColor(ThemeBrush inBrush, SInt16 inDepth, Boolean inColorDev, RGBColor* outColor);
OSStatus SetThemeTextColor(ThemeTextColor inColor, SInt16 inDepth, Boolean inIsColorDevice);
OSStatus SetThemeBackground(ThemeBrush inBrush, SInt16 inDepth, Boolean inIsColorDevice);
OSStatus SetThemePen(ThemeBrush inBrush, SInt16 inDepth, Boolean inIsColorDevice);
// The font of a theme font ID: its number, size and style.
OSStatus GetThemeFont(ThemeFontID inFontID, ScriptCode inScript, Str255 outFontName, SInt16* outFontSize,
                      Style* outStyle);
// Sets the current port's font to the theme font.
void UseThemeFont(ThemeFontID inFontID, ScriptCode inScript);
// Draws Shift-JIS text in a box, clipped to it; justification -1 right, 0 left, 1 centre.
OSStatus DrawThemeTextBox(const unsigned char* sjis, SInt32 length, ThemeFontID inFontID, ThemeDrawState inState,
                          Boolean inWrapToWidth, const Rect* inBoundingBox, SInt16 inJust, void* inContext);

namespace theme {

// Colours of the look.
inline constexpr RGBColor kDesktop{0x5C00, 0x6A00, 0x8000};
inline constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr RGBColor kBlack{0, 0, 0};
inline constexpr RGBColor kFace{0xEEEE, 0xEEEE, 0xEEEE};       // buttons and bars
inline constexpr RGBColor kFacePressed{0xB8B8, 0xC4C4, 0xD8D8};
inline constexpr RGBColor kEdge{0x7070, 0x7070, 0x7070};       // outlines
inline constexpr RGBColor kEdgeInactive{0xB0B0, 0xB0B0, 0xB0B0};
inline constexpr RGBColor kTextInactive{0x9090, 0x9090, 0x9090};
inline constexpr RGBColor kAccent{0x3030, 0x6060, 0xC0C0};     // default button ring, selection
inline constexpr RGBColor kSelection{0xB5B5, 0xD5D5, 0xFFFF};  // selected list rows, text

// The frame of a window: the parts a window's kind has.
struct WindowFrame {
    Rect structure{};   // everything, global
    Rect content{};
    Rect titleBar{};    // empty when none
    Rect closeBox{};    // empty when none
    Rect zoomBox{};
    Rect growBox{};     // inside the content, bottom right
    bool active = true;
    bool modal = false;
};
// Draws the frame around the content (the content itself is left alone), the Shift-JIS title
// centred in the title bar.
void DrawWindowFrame(const WindowFrame& f, std::string_view titleSJIS, bool closePressed, bool zoomPressed);
void DrawGrowBox(const Rect& growBox, bool active);

// Text helpers over the current port's font: width and drawing of Shift-JIS bytes.
SInt16 TextWidthOf(std::string_view sjis);
void DrawTextAt(std::string_view sjis, SInt16 h, SInt16 baseline);
// Ascent and descent of the current font.
void FontMetrics(SInt16* ascent, SInt16* descent);
// Draws `sjis` inside `box` (clipped), vertically centred; just: -1 right, 0 left, 1 centre.
void DrawLabel(const Rect& box, std::string_view sjis, SInt16 just, const RGBColor& color);

// Fills and frames in a colour without disturbing the port's pen and colours.
void Fill(const Rect& r, const RGBColor& c);
void Frame(const Rect& r, const RGBColor& c);
void FillOvalIn(const Rect& r, const RGBColor& c);
void FrameOvalIn(const Rect& r, const RGBColor& c);
void Line(SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2, const RGBColor& c);

// Saves the current port's pen, colours, text and clip, and restores them.
class StPortState {
public:
    StPortState();
    ~StPortState();
    StPortState(const StPortState&) = delete;
    StPortState& operator=(const StPortState&) = delete;

private:
    GrafPtr mPort = nullptr;
    PenState mPen{};
    RGBColor mFore{}, mBack{};
    SInt16 mFont = 0, mSize = 0, mMode = 0;
    Style mFace = 0;
    RgnHandle mClip = nullptr;
};

}  // namespace theme

namespace theme {

// The parts of a scroll bar or slider track, in the track's coordinates.
struct TrackParts {
    Rect upButton{}, downButton{};  // empty for sliders
    Rect pageUp{}, pageDown{};
    Rect thumb{};                   // empty when there is nothing to scroll
    Rect track{};                   // the span the thumb moves in
};
TrackParts TrackPartsOf(const ThemeTrackDrawInfo& info);
// The value a thumb whose leading edge is at `pos` (pixels along the track) stands for.
SInt32 TrackValueAt(const ThemeTrackDrawInfo& info, SInt32 thumbStart);

}  // namespace theme
