#pragma once
// The Printing Manager: sessions, page formats, print settings and printers. A document is
// drawn page by page into a QuickDraw port at the page format's resolution; each page becomes
// a PDF page at the paper's exact size. The PDF is saved to a file ("print to file") or
// handed to a CUPS queue with the paper size exact and scaling off.
//
// Rectangles of a page format are in the page format's resolution: at 72 dpi they are points.
// The page rectangle (printable area) has its top-left at (0, 0); the paper rectangle is the
// whole sheet in the same coordinates, so its top-left is zero or negative.

#include <string>
#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"

struct PMResolution {
    double hRes = 72.0;
    double vRes = 72.0;
};

struct PMRect {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

using PMOrientation = UInt16;
enum : PMOrientation { kPMPortrait = 1, kPMLandscape = 2, kPMReversePortrait = 3, kPMReverseLandscape = 4 };

// The last page of "all pages".
constexpr UInt32 kPMPrintAllPages = 0xFFFFFFFFu;

// Which of a printer's resolutions PMPrinterGetPrinterResolution reports.
using PMTag = UInt32;
enum : PMTag {
    kPMMinRange = 1,
    kPMMaxRange = 2,
    kPMMinSquareResolution = 3,
    kPMMaxSquareResolution = 4,
    kPMDefaultResolution = 5,
};

using PMDestinationType = UInt16;
enum : PMDestinationType { kPMDestinationInvalid = 0, kPMDestinationPrinter = 1, kPMDestinationFile = 2 };

// Opaque, reference-counted objects; PMRetain and PMRelease work on all of them.
struct PMObject;
struct PMSessionObject;
struct PMPageFormatObject;
struct PMPrintSettingsObject;
struct PMPrinterObject;
using PMPrintSession = PMSessionObject*;
using PMPageFormat = PMPageFormatObject*;
using PMPrintSettings = PMPrintSettingsObject*;
using PMPrinter = PMPrinterObject*;

OSStatus PMRetain(void* object);
OSStatus PMRelease(void* object);

// ---- sessions ----
OSStatus PMCreateSession(PMPrintSession* outSession);
// The last error of the session's document (kPMCancel when the job was cancelled).
OSStatus PMSessionError(PMPrintSession session);
OSStatus PMSessionSetError(PMPrintSession session, OSStatus error);
OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* outPrinter);
// Chooses the printer by its ID (PMPrinterGetID); kPMInvalidParameter for an unknown one.
OSStatus PMSessionSetCurrentPrinter(PMPrintSession session, const std::string& printerID);

// ---- page formats ----
OSStatus PMCreatePageFormat(PMPageFormat* outFormat);  // A4, portrait, 72 dpi
OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format);
// Fits the format to the session's printer (margins, resolutions); changed says whether it did.
OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* outChanged);
OSStatus PMCopyPageFormat(PMPageFormat source, PMPageFormat destination);
OSStatus PMGetResolution(PMPageFormat format, PMResolution* outResolution);
OSStatus PMSetResolution(PMPageFormat format, const PMResolution* resolution);
OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* outOrientation);
OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation, Boolean lock);
// The paper upright in points, top-left relative to the printable area's top-left.
OSStatus PMGetUnadjustedPaperRect(PMPageFormat format, PMRect* outRect);
// Sets the paper's size from the rectangle (upright, in points).
OSStatus PMSetUnadjustedPaperRect(PMPageFormat format, const PMRect* rect);
OSStatus PMGetUnadjustedPageRect(PMPageFormat format, PMRect* outRect);
// Oriented, in the format's resolution.
OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* outRect);
OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* outRect);
// Flattened form kept in documents; unflattening checks every byte and refuses what it does not know.
OSStatus PMFlattenPageFormat(PMPageFormat format, Handle* outFlat);
OSStatus PMUnflattenPageFormat(Handle flat, PMPageFormat* outFormat);

// ---- print settings ----
OSStatus PMCreatePrintSettings(PMPrintSettings* outSettings);  // all pages, one copy
OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings);
OSStatus PMSessionValidatePrintSettings(PMPrintSession session, PMPrintSettings settings, Boolean* outChanged);
OSStatus PMCopyPrintSettings(PMPrintSettings source, PMPrintSettings destination);
OSStatus PMGetCopies(PMPrintSettings settings, UInt32* outCopies);
OSStatus PMSetCopies(PMPrintSettings settings, UInt32 copies, Boolean lock);
OSStatus PMGetFirstPage(PMPrintSettings settings, UInt32* outFirst);
OSStatus PMSetFirstPage(PMPrintSettings settings, UInt32 first, Boolean lock);
OSStatus PMGetLastPage(PMPrintSettings settings, UInt32* outLast);
OSStatus PMSetLastPage(PMPrintSettings settings, UInt32 last, Boolean lock);
// The pages the user may choose from.
OSStatus PMGetPageRange(PMPrintSettings settings, UInt32* outMin, UInt32* outMax);
OSStatus PMSetPageRange(PMPrintSettings settings, UInt32 min, UInt32 max);
// Where the document goes: the current printer, or a PDF file at path.
OSStatus PMSessionSetDestination(PMPrintSession session, PMPrintSettings settings, PMDestinationType type,
                                 const std::string& path);
OSStatus PMSessionGetDestinationType(PMPrintSession session, PMPrintSettings settings, PMDestinationType* outType);
OSStatus PMSessionCopyDestinationLocation(PMPrintSession session, PMPrintSettings settings, std::string* outPath);
// The document's name for the print server (its job and document name); empty: the program's.
OSStatus PMSetJobName(PMPrintSettings settings, const std::string& utf8Name);
OSStatus PMGetJobName(PMPrintSettings settings, std::string* outUtf8Name);

// ---- printers ----
OSStatus PMPrinterGetID(PMPrinter printer, std::string* outID);
OSStatus PMPrinterGetName(PMPrinter printer, std::string* outUtf8Name);
Boolean PMPrinterIsFile(PMPrinter printer);
OSStatus PMPrinterGetPrinterResolutionCount(PMPrinter printer, UInt32* outCount);
// index from 1.
OSStatus PMPrinterGetIndexedPrinterResolution(PMPrinter printer, UInt32 index, PMResolution* outResolution);
// kPMNoSuchEntry when the printer does not report that value.
OSStatus PMPrinterGetPrinterResolution(PMPrinter printer, PMTag tag, PMResolution* outResolution);

// ---- drawing a document ----
OSStatus PMSessionBeginDocument(PMPrintSession session, PMPrintSettings settings, PMPageFormat format);
OSStatus PMSessionBeginPage(PMPrintSession session, PMPageFormat format, const PMRect* pageFrame);
// The page's port: 32-bit pixels at the format's resolution covering the page rectangle.
OSStatus PMSessionGetGraphicsContext(PMPrintSession session, CGrafPtr* outPort);
OSStatus PMSessionEndPage(PMPrintSession session);
// Writes or sends the document; a document whose session error is set (kPMCancel) is dropped.
OSStatus PMSessionEndDocument(PMPrintSession session);

// ---- the dialogs ----
OSStatus PMSessionPageSetupDialog(PMPrintSession session, PMPageFormat format, Boolean* outAccepted);
OSStatus PMSessionPrintDialog(PMPrintSession session, PMPrintSettings settings, PMPageFormat format,
                              Boolean* outAccepted);

namespace pm {

// One paper the dialogs offer; sizes in points, upright.
struct PaperSize {
    std::string pwgName;   // the CUPS media name
    std::string utf8Name;  // shown in the dialogs
    double width = 0;
    double height = 0;
};
const std::vector<PaperSize>& StandardPapers();
constexpr double kPointsPerMM = 72.0 / 25.4;

// A printer as the session sees it. Margins in points, for every paper.
struct PrinterDescription {
    std::string id;        // CUPS queue name; the file printer's is "file"
    std::string utf8Name;
    Boolean isFile = false;
    std::vector<PMResolution> resolutions;
    Boolean hasMaxSquare = false;
    PMResolution maxSquare{};
    Boolean hasRange = false;
    PMResolution minRange{};
    PMResolution maxRange{};
    PMResolution defaultResolution{0, 0};  // 0: not reported
    double marginTop = 0, marginLeft = 0, marginBottom = 0, marginRight = 0;
};

// The printers: the PDF file printer first, then the CUPS queues, then any added ones.
std::vector<PrinterDescription> Printers();
std::string DefaultPrinterID();
// A printer of our own making, as tests need (a CUPS queue that does not exist, odd resolutions).
void AddPrinter(const PrinterDescription& printer);
void RemoveAddedPrinters();
// Whether CUPS queues are looked up at all (tests turn it off to see only their printers).
void SetUseCups(Boolean use);
// How many times a page format has been fitted to a printer so far (each asks CUPS for the
// paper's margins): tests count the work of a call with it.
UInt32 PageFormatValidations();

// The two dialogs. Without one given here the platform's own run (PrintDialogs.h) when there is
// a screen; without a screen the dialog calls answer kPMNotImplemented.
struct PageSetupChoice {
    std::string paperPWG;
    PMOrientation orientation = kPMPortrait;
};
struct PrintChoice {
    std::string printerID;
    UInt32 copies = 1;
    UInt32 firstPage = 1;
    UInt32 lastPage = kPMPrintAllPages;
    Boolean toFile = false;
    std::string filePath;
};
// Each returns false when the user cancelled; the choice comes in filled with the current values.
using PageSetupDialogFunc = bool (*)(PageSetupChoice& ioChoice);
using PrintDialogFunc = bool (*)(PrintChoice& ioChoice, UInt32 minPage, UInt32 maxPage);
void SetPageSetupDialog(PageSetupDialogFunc dialog);
void SetPrintDialog(PrintDialogFunc dialog);

// What the dialogs change, for a dialog of any making: applied to format and settings.
OSStatus ApplyPageSetupChoice(PMPageFormat format, const PageSetupChoice& choice);
OSStatus ApplyPrintChoice(PMPrintSession session, PMPrintSettings settings, const PrintChoice& choice);
PageSetupChoice CurrentPageSetupChoice(PMPageFormat format);
PrintChoice CurrentPrintChoice(PMPrintSession session, PMPrintSettings settings);

// Pages are vector pages (text, lines and fills as drawing, band pictures as images) unless
// turned off; tests turn it off to compare with pages drawn as one image.
void SetVectorPages(Boolean vector);
// The page being drawn holds something only pixels can show (a mixed pattern, inverting, a
// transfer mode that mixes with the page): it must be drawn again, through the port that
// DrawPageAgainAsPixels gives, before PMSessionEndPage (which refuses it otherwise).
Boolean PageNeedsPixels(PMPrintSession session);
OSStatus DrawPageAgainAsPixels(PMPrintSession session, CGrafPtr* outPort);

// The paper named by a PWG media name, or null.
const PaperSize* FindPaper(const std::string& pwgName);
// The PWG media name of a size in points: a standard one when it matches, else a custom one.
std::string MediaNameForSize(double widthPoints, double heightPoints);

}  // namespace pm
