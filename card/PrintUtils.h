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
