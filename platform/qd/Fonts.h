#pragma once
// The Font Manager and QuickDraw text. Font families are numbered per run; names are Shift-JIS
// as files and resources carry them. The Mac Japanese family names map onto the installed IPAex
// Mincho and IPAex Gothic (fontconfig finds them); other installed families are used by name,
// and unknown names keep their number and name but draw in IPAex Gothic. Metrics and widths are
// whole pixels; sizes are pixels (72 dpi points). Bold, italic, underline, outline, shadow,
// condense and extend are synthesised.
//
// Vertical forms: the text engine asks for the vertical glyph of a character in the
// vertical-form table with a private code of row 0x85, a row CP932 leaves empty, so no text
// from a file, another program or the keyboard can ask for one: 0x8540 + the character's place
// in the table. Every code CP932 assigns draws its own character (0xED40 is a kanji, not a
// small katakana shifted by 0x6A00). A private code draws the vertical glyph, with its width.

#include <string>
#include <vector>

#include "platform/qd/QDTypes.h"

struct FSSpec;

using FMFontFamily = SInt16;
using FMFontStyle = SInt16;
using FMFontSize = SInt16;
using FMFont = UInt32;

inline constexpr SInt16 kFontIDJapaneseGothic = 16384;  // the Japanese system font
inline constexpr SInt16 kFontIDJapaneseMincho = 16385;
inline constexpr UInt16 kVerticalFormShift = 0x6A00;

void GetFNum(ConstStr255Param name, SInt16* familyID);
void GetFontName(SInt16 familyID, Str255 name);
FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name);
OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name);
OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle style, FMFont* font, FMFontStyle* intrinsic);
// The file a font draws from (an OpenType file: it has no resource fork and no 'FOND').
OSStatus FMGetFontContainer(FMFont font, FSSpec* container);
Boolean RealFont(SInt16 fontNum, SInt16 size);
SInt16 GetSysFont();
SInt16 GetAppFont();
SInt16 GetDefFontSize();
// The installed font families' names (Shift-JIS; names Shift-JIS cannot hold are left out), each
// once: the families that cover Japanese first, then the others, each group in name order.
void GetInstalledFontFamilies(std::vector<std::string>& outNames);
// A font family record ('FOND'): none exist here, so callers take their defaults.
Handle GetFontFamilyResource(FMFontFamily family);

void TextFont(SInt16 font);
void TextFace(StyleParameter face);
void TextMode(SInt16 mode);
void TextSize(SInt16 size);
void SpaceExtra(Fixed extra);
void CharExtra(Fixed extra);
void GetFontInfo(FontInfo* info);

void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
void DrawChar(CharParameter ch);
void DrawChars(const void* textBuf, SInt16 firstByte, SInt16 byteCount);  // the same as DrawText
void DrawString(ConstStr255Param s);
SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
SInt16 StringWidth(ConstStr255Param s);
SInt16 CharWidth(CharParameter ch);

// Shortening text to a width with an ellipsis ("…"), on character boundaries. The result is
// never longer than the text given, so it fits the caller's buffer.
using TruncCode = SInt16;
enum : TruncCode { truncEnd = 0, truncMiddle = 0x4000, smTruncEnd = 0, smTruncMiddle = 0x4000 };
enum : SInt16 { smNotTruncated = 0, smTruncated = 1, smTruncErr = -1 };
SInt16 TruncText(SInt16 width, Ptr textPtr, SInt16* length, TruncCode truncWhere);
SInt16 TruncString(SInt16 width, Str255 theString, TruncCode truncWhere);

namespace qd {

// Width in pixels of Shift-JIS bytes in the current port's text settings (32-bit for long runs).
SInt32 MeasureText(const char* bytes, SInt32 length);
// Path of the font file a family draws with (for tests and the print layer).
std::string FontFilePath(SInt16 family);
// Whether the font the system font draws with has Japanese glyphs (kana and kanji); without one
// Japanese text is drawn as empty boxes.
bool HaveJapaneseGlyphs();
// The private code that draws the vertical form of a Shift-JIS character, or 0 when the
// character has none.
UInt16 VerticalFormCode(UInt16 code);
// The character a private vertical-form code stands for, or 0 when the code is not one.
UInt16 VerticalFormBase(UInt16 code);
// Installs the port's text measure for the Script Manager's line breaking.
void InstallTextMeasure();

}  // namespace qd
