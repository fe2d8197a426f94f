#pragma once
// Printing and view helpers shared by the card design view, the address-book views and the
// sites: the printer's paper and page rectangles, postcard paper, the fixed background colours,
// rescaling every object of a view, and a formatter into length-prefixed strings.

#include <string_view>

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"

class LListener;
class LView;

// The current page format's whole sheet and printable area, in points, read from the printer
// when asked while empty.
Rect& GetPaperRect();
Rect& GetPageRect();
void ClearPaperRect();
void ClearPageRect();
// Sets the rectangles as a printer would give them (no printer is asked until they are cleared).
void SetPaperAndPageRect(const Rect& inPaper, const Rect& inPage);

// kind 7: the 100 x 148 mm postcard; landscape or portrait. Failures of the printing calls are
// not reported; the cached rectangles are emptied in every case.
void SetPrinterPaper(SInt16 inKind, SInt16 inLandscape);
inline constexpr SInt16 kPostcardPaper = 7;

// How printView places the view on the page; all zero to start with.
struct SPrintViewParam {
    SInt16 heightDivisor = 0;  // above 1: the printed height is cut down to a multiple of it
    SInt16 widthDivisor = 0;
    SInt16 extraHeight = 0;  // taken off before the cut and added back after it
    SInt16 extraWidth = 0;
    SInt16 topMargin = 0;  // points
    SInt16 leftMargin = 0;
    SInt16 bottomMargin = 0;
    SInt16 rightMargin = 0;
    Boolean pageRect = false;  // size from the printable area rather than the whole sheet
};

// Asks for the print job and prints the view's panels through printout 900, a site at the
// printer's best square resolution (up to 1440 dpi). The job is named inJobName (Shift-JIS: the
// design's or the address book's name), or the program's without one. Cancelling prints
// nothing; the resolution is put back in every case. Printing failures are thrown.
void printView(LView& inView, SPrintViewParam& ioParam, ConstStr255Param inJobName = nullptr);

const RGBColor& GetSenderBackColor();
const RGBColor& GetSenderBackColorForNewYearsCardView();
const RGBColor& GetAngleBackColor();
const RGBColor& GetCheckBoxBackColor();

void LinkListenerToAllSubPanes(LView* inView, LListener* inListener);
// Every display object of the view, last to first, rescaled by the ratio.
void ConvertFrameAllObjects(LView& inView, const CRatio& inRatio, Boolean inRefresh);

// The text as a length-prefixed string of at most 254 bytes. The text is taken as it is: it is
// never read as a format.
StringPtr Format(StringPtr outString, std::string_view inText);
// A message of the resources with every ^0 replaced by the number. The text is never read as a
// format of its own: other marks stay as they are, a text without ^0 is shown without the
// number; the result is cut to 254 bytes between characters.
StringPtr Format(StringPtr outString, ConstStr255Param inPattern, SInt32 inNumber);
