/*
 * Keeps printing sessions, page formats and settings as reference-counted objects and carries a
 * document from drawing to a PDF that is saved or queued. PMSessionBeginDocument opens the
 * destination and the PDF writer, MakePagePort gives each page a port to draw in, PMSessionEndPage
 * writes the page, and PMSessionEndDocument finishes the PDF and commits the file or submits the
 * spool file. An error stored in the session stops further pages and keeps the output from being
 * delivered. The dialogs edit a plain choice, which is then applied to the session, settings and
 * format and validated.
 */
#include "platform/print/Printing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/files/ApplicationFacts.h"
#include "platform/files/SafeSave.h"
#include "platform/print/BlankPixels.h"
#include "platform/print/PageMemory.h"
#include "platform/print/PrintBackend.h"
#include "platform/print/PrintDialogs.h"
#include "platform/print/VectorPage.h"
#include "platform/qd/GWorld.h"
#include "platform/toolbox/Backend.h"

// Base of the objects handed to callers. The count starts at one, which belongs to the creator,
// and the virtual destructor lets PMRelease delete any of them through this type.
struct PMObject {
    int refs = 1;
    virtual ~PMObject() = default;
};

// Paper and margins are stored for the upright sheet whatever the orientation; AdjustedRects turns
// them when a page is laid out. Changing the orientation therefore leaves the other fields alone.
struct PMPageFormatObject : PMObject {
    // The paper upright, in points.
    double paperWidth = 0;
    double paperHeight = 0;
    // Goes to CUPS as the job's media and is the key for asking a queue's margins, so it has to
    // follow the paper size.
    std::string pwgName;
    PMOrientation orientation = kPMPortrait;
    PMResolution resolution{};
    // Unprintable edges of the upright paper, in points (from the printer at validation).
    double marginTop = 0, marginLeft = 0, marginBottom = 0, marginRight = 0;
};

// firstPage and lastPage are what was chosen, rangeMin and rangeMax what may be chosen.
// kPMPrintAllPages as the last page means no end was set.
struct PMPrintSettingsObject : PMObject {
    UInt32 copies = 1;
    UInt32 firstPage = 1;
    UInt32 lastPage = kPMPrintAllPages;
    UInt32 rangeMin = 1;
    UInt32 rangeMax = kPMPrintAllPages;
    PMDestinationType destination = kPMDestinationPrinter;
    std::string filePath;
    std::string jobName;
};

// Holds a copy of the description, so a printer already in use does not change when the list of
// printers does.
struct PMPrinterObject : PMObject {
    pm::PrinterDescription d;
};

namespace {
// Pages finished by the document being drawn (0 when none is): what a script's
// `waitfor printed N` waits for.
SInt32 gPagesPrinted = 0;
// Whether pages are drawn as vector pages (tests compare them with image pages).
bool gVectorPages = true;
}  // namespace

// A session owns its printer and everything belonging to the document in progress. Outside a
// document the document fields are empty, apart from leftovers such as the job and the final path
// that PMSessionBeginDocument sets anew.
struct PMSessionObject : PMObject {
    PMPrinter printer = nullptr;
    // Sticks once set: BeginPage and EndPage hand it back until PMSessionBeginDocument or
    // PMSessionSetError changes it.
    OSStatus error = noErr;

    // The document being drawn.
    bool inDocument = false;
    // Can differ from the settings: the file printer turns a printer destination into a file.
    PMDestinationType destination = kPMDestinationPrinter;
    std::string finalPath;  // file destination, saved through a safe save
    std::unique_ptr<files::SafeFileWriter> fileSave;
    std::string tempPath;  // printer destination: the spool file handed to CUPS
    int tempFd = -1;
    std::unique_ptr<pm::backend::PdfWriter> writer;
    std::unique_ptr<pm::backend::VectorDocument> vectors;
    pm::backend::JobOptions job;
    UInt32 pages = 0;
    // Null between pages; this is also how the page calls tell whether a page is open.
    GWorldPtr page = nullptr;
    // Borrowed, not retained: the caller keeps the format alive until the page ends, as
    // DrawPageAgainAsPixels reads it again.
    PMPageFormat pageFormat = nullptr;  // of the page being drawn
    std::unique_ptr<pm::backend::VectorPage> vectorPage;  // its drawing, when it is a vector page
    pm::backend::PageMemory pageMemory;  // the page port's pixels, kept from page to page
    pm::backend::BlankPixels blankPixels;  // what a vector page's port stands on
    double pageWidthPts = 0, pageHeightPts = 0;
    // In points from the top-left of the turned sheet, so its left and top are the margins.
    PMRect imagePts{};  // where the page's pixels lie on the sheet

    ~PMSessionObject() override;
    // Closes the page without writing it, and does nothing when none is open. The pixels under the
    // port are not freed here; they stay with pageMemory or blankPixels for the next page.
    void DropPage()
    {
        // The port goes first because its vectorSink points at the vector page.
        if (page) DisposeGWorld(page);
        page = nullptr;
        vectorPage.reset();
        pageFormat = nullptr;
    }
    // Ends the document without delivering anything. PMSessionEndDocument calls it after delivery
    // and the destructor calls it for a document left unfinished, so it has to cope with any part
    // being absent.
    void DropDocument()
    {
        // An idle session that goes away must not zero the count of a document another session is
        // drawing.
        if (inDocument) gPagesPrinted = 0;
        // The port stands on the memory released in the next two steps.
        DropPage();
        pageMemory.Release();
        blankPixels.Release();
        vectors.reset();
        // Goes before the save and the descriptor, because the writer's sink holds a plain pointer
        // to the one or the number of the other.
        writer.reset();
        fileSave.reset();  // an uncommitted save leaves the old file as it was
        CloseTemp();
        // By now the spool file has been submitted or is not wanted.
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        tempPath.clear();
        inDocument = false;
    }
    // Answers false when close fails, which is where a delayed write error can show; nothing open
    // counts as success. The descriptor is forgotten either way, so it is not closed twice.
    bool CloseTemp()
    {
        const bool ok = tempFd < 0 || ::close(tempFd) == 0;
        tempFd = -1;
        return ok;
    }
};

PMSessionObject::~PMSessionObject()
{
    DropDocument();
    // Released rather than deleted, since a caller may have retained the printer it got from the
    // session.
    if (printer) PMRelease(printer);
}

namespace pm {

namespace {

// A local static is built on first use, so printers can be added while other statics are still
// being set up.
std::vector<PrinterDescription>& AddedPrinters()
{
    static std::vector<PrinterDescription> added;
    return added;
}
// When false, the list holds the file printer and the added ones, and no CUPS server is asked.
Boolean gUseCups = true;
std::atomic<UInt32> gPageFormatValidations{0};
// Null stands for the platform's own dialog, which runs only when there is a screen backend.
PageSetupDialogFunc gPageSetupDialog = nullptr;
PrintDialogFunc gPrintDialog = nullptr;

PrinterDescription FilePrinter()
{
    PrinterDescription p;
    // DefaultPrinterID falls back to this very id, so the two must stay the same.
    p.id = "file";
    p.utf8Name = "PDF";
    p.isFile = true;
    // More than 600 dpi would make every page a very large picture for little gain.
    p.resolutions = {{72, 72}, {150, 150}, {300, 300}, {600, 600}};
    p.hasMaxSquare = true;
    p.maxSquare = {600, 600};
    p.defaultResolution = {300, 300};
    return p;
}

const PaperSize kA4{"iso_a4_210x297mm", "A4 (210 x 297 mm)", 210 * kPointsPerMM, 297 * kPointsPerMM};

}  // namespace

// The order here is the order of the buttons in the page-setup dialog. The table is static and
// constant, so pointers from FindPaper stay valid.
const std::vector<PaperSize>& StandardPapers()
{
    static const std::vector<PaperSize> papers = {
        {"jpn_hagaki_100x148mm", "はがき (100 x 148 mm)", 100 * kPointsPerMM,
         148 * kPointsPerMM},
        {"jpn_oufuku_148x200mm", "往復はがき (148 x 200 mm)",
         148 * kPointsPerMM, 200 * kPointsPerMM},
        kA4,
        {"iso_a5_148x210mm", "A5 (148 x 210 mm)", 148 * kPointsPerMM, 210 * kPointsPerMM},
        {"jis_b5_182x257mm", "B5 (182 x 257 mm)", 182 * kPointsPerMM, 257 * kPointsPerMM},
        {"na_letter_8.5x11in", "Letter (8.5 x 11 in)", 612, 792},
    };
    return papers;
}

const PaperSize* FindPaper(const std::string& pwgName)
{
    for (const PaperSize& p : StandardPapers())
        if (p.pwgName == pwgName) return &p;
    return nullptr;
}

// Half a point of tolerance lets rounded sizes match: 595 x 842 is A4. Width and height are not
// exchanged to find a match, so 842 x 595 becomes custom_paper_297.04x209.9mm.
std::string MediaNameForSize(double w, double h)
{
    for (const PaperSize& p : StandardPapers())
        if (std::fabs(p.width - w) < 0.5 && std::fabs(p.height - h) < 0.5) return p.pwgName;
    // A custom size in the PWG form custom_<name>_<width>x<height>mm.
    const auto mm = [](double points) {
        char buf[32];
        // Two decimals guarantee a point in the text, where the removal of zeros stops: "100.00"
        // becomes "100." and then "100", while "209.90" becomes "209.9".
        std::snprintf(buf, sizeof buf, "%.2f", points / kPointsPerMM);
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return "custom_paper_" + mm(w) + "x" + mm(h) + "mm";
}

// The file printer comes first, so the list is never empty; PMCreateSession and the print dialog
// take its first entry without a test. CUPS is asked anew on every call.
std::vector<PrinterDescription> Printers()
{
    std::vector<PrinterDescription> all{FilePrinter()};
    if (gUseCups) {
        for (PrinterDescription& p : backend::CupsPrinters(StandardPapers())) all.push_back(std::move(p));
    }
    for (const PrinterDescription& p : AddedPrinters()) all.push_back(p);
    return all;
}

std::string DefaultPrinterID()
{
    if (gUseCups) {
        std::string q = backend::CupsDefaultQueue();
        // With no default queue, or with CUPS off, the file printer is the default.
        if (!q.empty()) return q;
    }
    return "file";
}

// Added printers come after the CUPS queues, and a lookup takes the first match, so an added one
// with an id already in use is not found by it.
void AddPrinter(const PrinterDescription& printer) { AddedPrinters().push_back(printer); }
// Sessions that use such a printer keep their copy of it.
void RemoveAddedPrinters() { AddedPrinters().clear(); }
void SetUseCups(Boolean use) { gUseCups = use; }
UInt32 PageFormatValidations() { return gPageFormatValidations.load(); }
void SetPageSetupDialog(PageSetupDialogFunc dialog) { gPageSetupDialog = dialog; }
void SetPrintDialog(PrintDialogFunc dialog) { gPrintDialog = dialog; }

namespace {

// Writes out only on a match, so the caller can go on with its own value after a false.
bool FindPrinter(const std::string& id, PrinterDescription& out)
{
    for (PrinterDescription& p : Printers())
        if (p.id == id) {
            out = std::move(p);
            return true;
        }
    return false;
}

// The new object's single reference passes to the caller, which stores it in a session.
PMPrinter NewPrinterObject(const PrinterDescription& d)
{
    auto* p = new PMPrinterObject;
    p->d = d;
    return p;
}

bool IsLandscape(PMOrientation o) { return o == kPMLandscape || o == kPMReverseLandscape; }

}  // namespace

}  // namespace pm

// ---- reference counting ----

OSStatus PMRetain(void* object)
{
    if (object == nullptr) return kPMInvalidParameter;
    // The pointer comes in as void*, so PMObject must stay the first and only base of these
    // objects for the cast to land on the count.
    ++static_cast<PMObject*>(object)->refs;
    return noErr;
}

// The last release deletes the object. For a session that also drops a document still in progress,
// undelivered.
OSStatus PMRelease(void* object)
{
    if (object == nullptr) return kPMInvalidParameter;
    auto* o = static_cast<PMObject*>(object);
    if (--o->refs == 0) delete o;
    return noErr;
}

// ---- sessions ----

namespace {

void InstallPrintedProbe()
{
    // The static's initialiser runs once however many sessions are made. The probe reads the
    // counter each time it is asked.
    static const bool installed = [] {
        toolbox::SetScriptProbe("printed", [] { return gPagesPrinted; });
        return true;
    }();
    (void)installed;
}

}  // namespace

OSStatus PMCreateSession(PMPrintSession* outSession)
{
    if (outSession == nullptr) return kPMInvalidParameter;
    InstallPrintedProbe();
    *outSession = nullptr;
    pm::PrinterDescription d;
    // The default queue may have a name and still be missing from the list; the file printer at
    // the front then takes its place.
    if (!pm::FindPrinter(pm::DefaultPrinterID(), d)) d = pm::Printers().front();
    auto* s = new PMSessionObject;
    s->printer = pm::NewPrinterObject(d);
    *outSession = s;
    return noErr;
}

OSStatus PMSessionError(PMPrintSession session)
{
    return session ? session->error : OSStatus{kPMInvalidParameter};
}

// This is how a caller cancels a document: with kPMCancel stored, no further page starts and
// PMSessionEndDocument answers noErr without delivering. Storing noErr clears an earlier error.
OSStatus PMSessionSetError(PMPrintSession session, OSStatus error)
{
    if (session == nullptr) return kPMInvalidParameter;
    session->error = error;
    return noErr;
}

OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* outPrinter)
{
    if (session == nullptr || outPrinter == nullptr) return kPMInvalidParameter;
    *outPrinter = session->printer;  // not retained: it lives as long as the session keeps it
    return noErr;
}

OSStatus PMSessionSetCurrentPrinter(PMPrintSession session, const std::string& printerID)
{
    if (session == nullptr) return kPMInvalidParameter;
    // The job goes to the session's printer at the end of the document, so the printer must not
    // change in between.
    if (session->inDocument) return kPMOutOfScope;
    pm::PrinterDescription d;
    // Looked up before the old printer is released, so an unknown id leaves the session as it was.
    // After a change, a pointer got earlier from PMSessionGetCurrentPrinter is valid only if it
    // was retained.
    if (!pm::FindPrinter(printerID, d)) return kPMInvalidParameter;
    if (session->printer) PMRelease(session->printer);
    session->printer = pm::NewPrinterObject(d);
    return noErr;
}

// ---- page formats ----

OSStatus PMCreatePageFormat(PMPageFormat* outFormat)
{
    if (outFormat == nullptr) return kPMInvalidParameter;
    // Upright A4 with no margins; those come from the printer when the format is validated.
    auto* f = new PMPageFormatObject;
    f->paperWidth = pm::kA4.width;
    f->paperHeight = pm::kA4.height;
    f->pwgName = pm::kA4.pwgName;
    *outFormat = f;
    return noErr;
}

OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format)
{
    if (session == nullptr || format == nullptr) return kPMInvalidParameter;
    PMPageFormatObject fresh;
    fresh.paperWidth = pm::kA4.width;
    fresh.paperHeight = pm::kA4.height;
    fresh.pwgName = pm::kA4.pwgName;
    // The assignment below copies the whole object, count included. Without this line the
    // references held to the format would be forgotten and a later release would delete it too
    // early.
    fresh.refs = format->refs;
    *format = fresh;
    Boolean changed = false;
    return PMSessionValidatePageFormat(session, format, &changed);
}

// Fits the format to the session's printer: margins are replaced and the resolution is lowered
// where needed. It has to run again after a change of printer or paper, as both dialogs do.
OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* outChanged)
{
    if (session == nullptr || format == nullptr || session->printer == nullptr) return kPMInvalidParameter;
    // Counts each validation that gets past the parameter check.
    ++pm::gPageFormatValidations;
    const pm::PrinterDescription& p = session->printer->d;
    bool changed = false;
    // Differences up to 1e-9 are rounding and do not report a change.
    const auto set = [&](double& field, double value) {
        if (std::fabs(field - value) > 1e-9) {
            field = value;
            changed = true;
        }
    };
    // The description's own margins stand when no queue is asked, as with the file printer.
    double top = p.marginTop, left = p.marginLeft, bottom = p.marginBottom, right = p.marginRight;
    if (!p.isFile && pm::gUseCups) pm::backend::CupsMargins(p.id, format->pwgName, top, left, bottom, right);
    // Margins never eat the whole sheet.
    if (top + bottom >= format->paperHeight || left + right >= format->paperWidth) top = left = bottom = right = 0;
    set(format->marginTop, top);
    set(format->marginLeft, left);
    set(format->marginBottom, bottom);
    set(format->marginRight, right);

    // A resolution above the printer's best comes down to it; the format keeps any other.
    double maxH = 0, maxV = 0;
    // The best is the largest of the listed resolutions, the largest square one and the end of the
    // range, taken separately for each direction. Against a best of 600 x 600, a format of 1200 x
    // 300 becomes 600 x 300.
    for (const PMResolution& r : p.resolutions) {
        maxH = std::max(maxH, r.hRes);
        maxV = std::max(maxV, r.vRes);
    }
    if (p.hasMaxSquare) maxH = std::max(maxH, p.maxSquare.hRes), maxV = std::max(maxV, p.maxSquare.vRes);
    if (p.hasRange) maxH = std::max(maxH, p.maxRange.hRes), maxV = std::max(maxV, p.maxRange.vRes);
    // A printer that states no resolution leaves the best at 0, and then nothing is limited.
    if (maxH > 0 && format->resolution.hRes > maxH) set(format->resolution.hRes, maxH);
    if (maxV > 0 && format->resolution.vRes > maxV) set(format->resolution.vRes, maxV);
    if (outChanged) *outChanged = changed;
    return noErr;
}

OSStatus PMCopyPageFormat(PMPageFormat source, PMPageFormat destination)
{
    if (source == nullptr || destination == nullptr) return kPMInvalidParameter;
    // The count belongs to the destination object, not to its contents, so it is put back after
    // the copy.
    const int refs = destination->refs;
    *destination = *source;
    destination->refs = refs;
    return noErr;
}

OSStatus PMGetResolution(PMPageFormat format, PMResolution* outResolution)
{
    if (format == nullptr || outResolution == nullptr) return kPMInvalidParameter;
    *outResolution = format->resolution;
    return noErr;
}

OSStatus PMSetResolution(PMPageFormat format, const PMResolution* resolution)
{
    if (format == nullptr || resolution == nullptr) return kPMInvalidParameter;
    // Written as a negated test so that a value that is not a number, for which every comparison
    // is false, is refused as well.
    if (!(resolution->hRes >= 1 && resolution->vRes >= 1 && resolution->hRes <= 2880 && resolution->vRes <= 2880))
        return kPMValueOutOfRange;
    format->resolution = *resolution;
    return noErr;
}

OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* outOrientation)
{
    if (format == nullptr || outOrientation == nullptr) return kPMInvalidParameter;
    *outOrientation = format->orientation;
    return noErr;
}

OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation, Boolean)
{
    if (format == nullptr) return kPMInvalidParameter;
    if (orientation < kPMPortrait || orientation > kPMReverseLandscape) return kPMValueOutOfRange;
    format->orientation = orientation;
    return noErr;
}

// The origin is the top-left of the printable area, so the paper starts at negative coordinates.
// Margins of 18 on 595 x 842 give top -18, left -18, bottom 824, right 577.
OSStatus PMGetUnadjustedPaperRect(PMPageFormat format, PMRect* outRect)
{
    if (format == nullptr || outRect == nullptr) return kPMInvalidParameter;
    *outRect = {-format->marginTop, -format->marginLeft, format->paperHeight - format->marginTop,
                format->paperWidth - format->marginLeft};
    return noErr;
}

OSStatus PMSetUnadjustedPaperRect(PMPageFormat format, const PMRect* rect)
{
    if (format == nullptr || rect == nullptr) return kPMInvalidParameter;
    // Only the size is taken from the rectangle, not its position. The margins stay those of the
    // former paper until the next validation.
    const double w = rect->right - rect->left, h = rect->bottom - rect->top;
    // From half an inch to 200 inches a side; the negated form also refuses values that are not
    // numbers.
    if (!(w >= 36 && h >= 36 && w <= 14400 && h <= 14400)) return kPMValueOutOfRange;
    format->paperWidth = w;
    format->paperHeight = h;
    format->pwgName = pm::MediaNameForSize(w, h);
    return noErr;
}

// The printable area seen from its own corner, so it starts at (0, 0) and is smaller than the
// paper by both margins in each direction.
OSStatus PMGetUnadjustedPageRect(PMPageFormat format, PMRect* outRect)
{
    if (format == nullptr || outRect == nullptr) return kPMInvalidParameter;
    *outRect = {0, 0, format->paperHeight - format->marginTop - format->marginBottom,
                format->paperWidth - format->marginLeft - format->marginRight};
    return noErr;
}

namespace {

// The paper and page of the format as the page port shows them: oriented, in device units.
void AdjustedRects(PMPageFormat f, PMRect& paper, PMRect& page)
{
    double w = f->paperWidth, h = f->paperHeight;
    double top = f->marginTop, left = f->marginLeft, bottom = f->marginBottom, right = f->marginRight;
    switch (f->orientation) {
    case kPMLandscape:  // the sheet turned a quarter to the left: its left edge is at the bottom
        std::swap(w, h);
        // The tuple on the right holds copies, so no margin is overwritten before it is read. Top
        // 10, left 20, bottom 30 and right 40 become 40, 10, 20 and 30.
        std::tie(top, left, bottom, right) = std::make_tuple(right, top, left, bottom);
        break;
    case kPMReverseLandscape:
        std::swap(w, h);
        // The same margins become top 20, left 30, bottom 40 and right 10.
        std::tie(top, left, bottom, right) = std::make_tuple(left, bottom, right, top);
        break;
    case kPMReversePortrait:
        std::tie(top, left, bottom, right) = std::make_tuple(bottom, right, top, left);
        break;
    default:
        break;
    }
    // Device units per point: at 300 dpi a margin of 18 points is 75 pixels. Unlike the unadjusted
    // rectangles, the results depend on the resolution.
    const double sx = f->resolution.hRes / 72.0, sy = f->resolution.vRes / 72.0;
    paper = {-top * sy, -left * sx, (h - top) * sy, (w - left) * sx};
    page = {0, 0, (h - top - bottom) * sy, (w - left - right) * sx};
}

}  // namespace

OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* outRect)
{
    if (format == nullptr || outRect == nullptr) return kPMInvalidParameter;
    PMRect page;
    AdjustedRects(format, *outRect, page);
    return noErr;
}

OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* outRect)
{
    if (format == nullptr || outRect == nullptr) return kPMInvalidParameter;
    PMRect paper;
    AdjustedRects(format, paper, *outRect);
    return noErr;
}

// Flattened page format: 'QMpf', version, then the fields big-endian (doubles as IEEE bits).
namespace {
constexpr UInt32 kFlatMagic = 'QMpf';
// The reader accepts this version alone, so a change of layout needs a new number.
constexpr UInt16 kFlatVersion = 1;
// Signature, version, orientation, eight doubles and the length byte of the name make 73 bytes;
// the name's bytes follow.
constexpr size_t kFlatFixed = 4 + 2 + 2 + 8 * 8 + 1;

// Stores the high half first whatever the machine's byte order, and moves p past the eight bytes:
// 1.0 becomes 3F F0 and six zero bytes.
void PutDouble(UInt8*& p, double v)
{
    UInt64 bits;
    std::memcpy(&bits, &v, 8);
    endian::WriteBE32(p, static_cast<UInt32>(bits >> 32));
    endian::WriteBE32(p + 4, static_cast<UInt32>(bits));
    p += 8;
}

// Reads eight bytes without a check, so the caller must have tested the size. Any bit pattern
// comes through, even one that is not a number; the caller's range tests refuse those.
double GetDouble(const UInt8*& p)
{
    const UInt64 bits = (UInt64{endian::ReadBE32(p)} << 32) | endian::ReadBE32(p + 4);
    p += 8;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}
}  // namespace

OSStatus PMFlattenPageFormat(PMPageFormat format, Handle* outFlat)
{
    if (format == nullptr || outFlat == nullptr) return kPMInvalidParameter;
    *outFlat = nullptr;
    // The length is stored in one byte, so the name is cut to what it can count.
    const std::string name = format->pwgName.substr(0, 255);
    Handle h = NewHandle(static_cast<Size>(kFlatFixed + name.size()));
    if (h == nullptr) return memFullErr;
    // No handle is allocated while this pointer is in use, so the block does not move under it.
    auto* p = reinterpret_cast<UInt8*>(*h);
    endian::WriteBE32(p, kFlatMagic);
    endian::WriteBE16(p + 4, kFlatVersion);
    endian::WriteBE16(p + 6, format->orientation);
    p += 8;
    // This order is a contract with PMUnflattenPageFormat, which reads the values back by index:
    // size in 0 and 1, resolution in 2 and 3, margins from 4 on.
    for (double v : {format->paperWidth, format->paperHeight, format->resolution.hRes, format->resolution.vRes,
                     format->marginTop, format->marginLeft, format->marginBottom, format->marginRight})
        PutDouble(p, v);
    *p++ = static_cast<UInt8>(name.size());
    std::memcpy(p, name.data(), name.size());
    *outFlat = h;
    return noErr;
}

// Accepts a stored format only if all its values could be used. On failure the output stays null
// and the half-built format is released.
OSStatus PMUnflattenPageFormat(Handle flat, PMPageFormat* outFormat)
{
    if (flat == nullptr || *flat == nullptr || outFormat == nullptr) return kPMInvalidParameter;
    *outFormat = nullptr;
    const Size size = GetHandleSize(flat);
    // Has to come before the first read: the fixed part must be there in full.
    if (size < static_cast<Size>(kFlatFixed)) return kPMInvalidPageFormat;
    const auto* p = reinterpret_cast<const UInt8*>(*flat);
    if (endian::ReadBE32(p) != kFlatMagic || endian::ReadBE16(p + 4) != kFlatVersion) return kPMInvalidPageFormat;
    const PMOrientation orientation = endian::ReadBE16(p + 6);
    p += 8;
    double v[8];
    for (double& d : v) d = GetDouble(p);
    const size_t nameLength = *p++;
    // The fixed size already includes the length byte. The 16 letters of iso_a4_210x297mm need 73
    // + 16 = 89 bytes; more bytes after the name are ignored.
    if (static_cast<size_t>(size) < kFlatFixed + nameLength) return kPMInvalidPageFormat;
    const std::string name(reinterpret_cast<const char*>(p), nameLength);

    PMPageFormat f = nullptr;
    // The values go through the public setters, so a stored format meets the same limits as one
    // set by a caller.
    PMCreatePageFormat(&f);
    PMRect paper{0, 0, v[1], v[0]};
    const PMResolution res{v[2], v[3]};
    const bool marginsOK = std::all_of(v + 4, v + 8, [](double m) { return m >= 0 && m < 1000; });
    if (PMSetUnadjustedPaperRect(f, &paper) != noErr || PMSetResolution(f, &res) != noErr ||
        PMSetOrientation(f, orientation, false) != noErr || !marginsOK || v[4] + v[6] >= v[1] || v[5] + v[7] >= v[0]) {
        PMRelease(f);
        return kPMInvalidPageFormat;
    }
    // The setter has already named the paper from its size. The stored name replaces that only
    // when it is a standard one; otherwise the derived name stands.
    if (pm::FindPaper(name) != nullptr) f->pwgName = name;
    f->marginTop = v[4];
    f->marginLeft = v[5];
    f->marginBottom = v[6];
    f->marginRight = v[7];
    *outFormat = f;
    return noErr;
}

// ---- print settings ----

OSStatus PMCreatePrintSettings(PMPrintSettings* outSettings)
{
    if (outSettings == nullptr) return kPMInvalidParameter;
    *outSettings = new PMPrintSettingsObject;
    return noErr;
}

OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings)
{
    if (session == nullptr || settings == nullptr) return kPMInvalidParameter;
    // The fresh settings bring a count of one, which must not replace that of the object callers
    // hold.
    const int refs = settings->refs;
    *settings = PMPrintSettingsObject{};
    settings->refs = refs;
    return noErr;
}

OSStatus PMSessionValidatePrintSettings(PMPrintSession session, PMPrintSettings settings, Boolean* outChanged)
{
    if (session == nullptr || settings == nullptr) return kPMInvalidParameter;
    bool changed = false;
    // Corrects values instead of refusing them. The first page is put right before the last is
    // compared with it, so first 0 and last 0 end as 1 and 1.
    if (settings->copies < 1) settings->copies = 1, changed = true;
    if (settings->copies > 999) settings->copies = 999, changed = true;
    if (settings->firstPage < 1) settings->firstPage = 1, changed = true;
    if (settings->lastPage < settings->firstPage) settings->lastPage = settings->firstPage, changed = true;
    if (outChanged) *outChanged = changed;
    return noErr;
}

OSStatus PMCopyPrintSettings(PMPrintSettings source, PMPrintSettings destination)
{
    if (source == nullptr || destination == nullptr) return kPMInvalidParameter;
    const int refs = destination->refs;
    *destination = *source;
    destination->refs = refs;
    return noErr;
}

OSStatus PMGetCopies(PMPrintSettings settings, UInt32* outCopies)
{
    if (settings == nullptr || outCopies == nullptr) return kPMInvalidParameter;
    *outCopies = settings->copies;
    return noErr;
}

OSStatus PMSetCopies(PMPrintSettings settings, UInt32 copies, Boolean)
{
    if (settings == nullptr) return kPMInvalidParameter;
    if (copies < 1 || copies > 999) return kPMValueOutOfRange;
    settings->copies = copies;
    return noErr;
}

OSStatus PMGetFirstPage(PMPrintSettings settings, UInt32* outFirst)
{
    if (settings == nullptr || outFirst == nullptr) return kPMInvalidParameter;
    *outFirst = settings->firstPage;
    return noErr;
}

// Not compared with the last page, so the two can be set in either order;
// PMSessionValidatePrintSettings settles them afterwards.
OSStatus PMSetFirstPage(PMPrintSettings settings, UInt32 first, Boolean)
{
    if (settings == nullptr) return kPMInvalidParameter;
    if (first < 1) return kPMValueOutOfRange;
    settings->firstPage = first;
    return noErr;
}

OSStatus PMGetLastPage(PMPrintSettings settings, UInt32* outLast)
{
    if (settings == nullptr || outLast == nullptr) return kPMInvalidParameter;
    *outLast = settings->lastPage;
    return noErr;
}

OSStatus PMSetLastPage(PMPrintSettings settings, UInt32 last, Boolean)
{
    if (settings == nullptr) return kPMInvalidParameter;
    if (last < 1) return kPMValueOutOfRange;
    settings->lastPage = last;
    return noErr;
}

OSStatus PMGetPageRange(PMPrintSettings settings, UInt32* outMin, UInt32* outMax)
{
    if (settings == nullptr || outMin == nullptr || outMax == nullptr) return kPMInvalidParameter;
    *outMin = settings->rangeMin;
    *outMax = settings->rangeMax;
    return noErr;
}

OSStatus PMSetPageRange(PMPrintSettings settings, UInt32 min, UInt32 max)
{
    if (settings == nullptr) return kPMInvalidParameter;
    if (min < 1 || max < min) return kPMValueOutOfRange;
    settings->rangeMin = min;
    settings->rangeMax = max;
    // The chosen pages stay inside what may be chosen.
    settings->firstPage = std::clamp(settings->firstPage, min, max);
    // With a range of 5 to 10, first 1 and last 20 become 5 and 10. The all-pages mark is left
    // alone, because clamping it would turn "all" into a fixed page number.
    if (settings->lastPage != kPMPrintAllPages) settings->lastPage = std::clamp(settings->lastPage, settings->firstPage, max);
    return noErr;
}

// The path belongs to the file destination alone: it is required there and cleared for a printer.
// A refused call changes nothing in the settings.
OSStatus PMSessionSetDestination(PMPrintSession session, PMPrintSettings settings, PMDestinationType type,
                                 const std::string& path)
{
    if (session == nullptr || settings == nullptr) return kPMInvalidParameter;
    if (type == kPMDestinationFile) {
        if (path.empty()) return kPMInvalidParameter;
        settings->filePath = path;
    } else if (type == kPMDestinationPrinter) {
        settings->filePath.clear();
    } else {
        return kPMInvalidParameter;
    }
    settings->destination = type;
    return noErr;
}

OSStatus PMSessionGetDestinationType(PMPrintSession session, PMPrintSettings settings, PMDestinationType* outType)
{
    if (session == nullptr || settings == nullptr || outType == nullptr) return kPMInvalidParameter;
    *outType = settings->destination;
    return noErr;
}

OSStatus PMSessionCopyDestinationLocation(PMPrintSession session, PMPrintSettings settings, std::string* outPath)
{
    if (session == nullptr || settings == nullptr || outPath == nullptr) return kPMInvalidParameter;
    *outPath = settings->filePath;
    return noErr;
}

// An empty name is accepted; the document then goes by the program's name.
OSStatus PMSetJobName(PMPrintSettings settings, const std::string& utf8Name)
{
    if (settings == nullptr) return kPMInvalidParameter;
    settings->jobName = utf8Name;
    return noErr;
}

OSStatus PMGetJobName(PMPrintSettings settings, std::string* outUtf8Name)
{
    if (settings == nullptr || outUtf8Name == nullptr) return kPMInvalidParameter;
    *outUtf8Name = settings->jobName;
    return noErr;
}

// ---- printers ----

OSStatus PMPrinterGetID(PMPrinter printer, std::string* outID)
{
    if (printer == nullptr || outID == nullptr) return kPMInvalidParameter;
    *outID = printer->d.id;
    return noErr;
}

OSStatus PMPrinterGetName(PMPrinter printer, std::string* outUtf8Name)
{
    if (printer == nullptr || outUtf8Name == nullptr) return kPMInvalidParameter;
    *outUtf8Name = printer->d.utf8Name;
    return noErr;
}

// A null printer answers false.
Boolean PMPrinterIsFile(PMPrinter printer) { return printer != nullptr && printer->d.isFile; }

OSStatus PMPrinterGetPrinterResolutionCount(PMPrinter printer, UInt32* outCount)
{
    if (printer == nullptr || outCount == nullptr) return kPMInvalidParameter;
    *outCount = static_cast<UInt32>(printer->d.resolutions.size());
    return noErr;
}

OSStatus PMPrinterGetIndexedPrinterResolution(PMPrinter printer, UInt32 index, PMResolution* outResolution)
{
    if (printer == nullptr || outResolution == nullptr) return kPMInvalidParameter;
    // Index 1 is the first resolution, so 0 is out of range.
    if (index < 1 || index > printer->d.resolutions.size()) return kPMValueOutOfRange;
    *outResolution = printer->d.resolutions[index - 1];
    return noErr;
}

OSStatus PMPrinterGetPrinterResolution(PMPrinter printer, PMTag tag, PMResolution* outResolution)
{
    if (printer == nullptr || outResolution == nullptr) return kPMInvalidParameter;
    const pm::PrinterDescription& d = printer->d;
    switch (tag) {
    case kPMMaxSquareResolution:
    case kPMMinSquareResolution: {
        // A largest square resolution stated by the printer wins over the list.
        if (tag == kPMMaxSquareResolution && d.hasMaxSquare) {
            *outResolution = d.maxSquare;
            return noErr;
        }
        bool found = false;
        for (const PMResolution& r : d.resolutions) {
            // Only equal horizontal and vertical values count. Of 300 x 300, 600 x 600 and 1200 x
            // 600, the largest is 600 and the smallest 300.
            if (r.hRes != r.vRes) continue;
            // The output itself holds the best so far. The first square one is taken without
            // comparing, because until then the output may contain anything.
            if (!found || (tag == kPMMaxSquareResolution ? r.hRes > outResolution->hRes : r.hRes < outResolution->hRes))
                *outResolution = r;
            found = true;
        }
        return found ? OSStatus{noErr} : kPMNoSuchEntry;
    }
    case kPMMinRange:
    case kPMMaxRange:
        if (!d.hasRange) return kPMNoSuchEntry;
        *outResolution = tag == kPMMinRange ? d.minRange : d.maxRange;
        return noErr;
    case kPMDefaultResolution:
        // A default of zero or less means the printer states none.
        if (d.defaultResolution.hRes <= 0) return kPMNoSuchEntry;
        *outResolution = d.defaultResolution;
        return noErr;
    default:
        return kPMInvalidParameter;
    }
}

// ---- drawing a document ----

namespace {

// A new file beside path (or in the temporary folder) that only this user can read.
// The spool file of a job for a printer, in the temporary folder.
int MakeSpoolFile(std::string& outPath)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = (tmp && *tmp) ? tmp : "/tmp";
    std::string templ = dir + "/.qmprint-XXXXXX";
    // mkstemp writes the final name over the X's, so it needs a buffer it may change, ending in a
    // zero byte.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    // Set only on success, so a failure leaves no path to delete later.
    if (fd >= 0) outPath.assign(buf.data());
    return fd;
}

}  // namespace

// Opens the destination, builds the writer on it and marks the document as begun last, so a
// failure on the way leaves the session outside a document. The chosen page range is not applied
// here: which pages are drawn is up to the caller.
OSStatus PMSessionBeginDocument(PMPrintSession session, PMPrintSettings settings, PMPageFormat format)
{
    if (session == nullptr || settings == nullptr || format == nullptr) return kPMInvalidParameter;
    if (session->inDocument) return kPMOutOfScope;
    // A cancel or failure of the previous document would otherwise stop this one.
    session->error = noErr;
    session->destination = settings->destination;
    if (session->destination == kPMDestinationPrinter && PMPrinterIsFile(session->printer)) {
        // The file printer without a path: nowhere to write.
        if (settings->filePath.empty()) return kPMInvalidParameter;
        session->destination = kPMDestinationFile;
    }
    session->finalPath = settings->filePath;
    if (session->destination == kPMDestinationFile && session->finalPath.empty()) return kPMInvalidParameter;

    if (session->destination == kPMDestinationFile) {
        auto save = std::make_unique<files::SafeFileWriter>(session->finalPath);
        // Opened before any page is drawn, so a place that cannot be written to shows at the
        // start.
        if (save->Open() != noErr) return wrPermErr;
        session->fileSave = std::move(save);
        files::SafeFileWriter* to = session->fileSave.get();
        session->writer = std::make_unique<pm::backend::PdfWriter>(
            [to, at = SInt64{0}](const unsigned char* data, std::size_t size) mutable {
                // The sink carries its own position in the file, which moves on only after a
                // successful write. A false makes the PDF writer report the failure on its next
                // calls.
                if (to->WriteAt(at, data, size) != noErr) return false;
                at += static_cast<SInt64>(size);
                return true;
            });
    } else {
        std::string temp;
        const int fd = MakeSpoolFile(temp);
        if (fd < 0) return ioErr;
        // Stored at once, so that DropDocument removes the spool file however the document ends.
        session->tempPath = temp;
        session->tempFd = fd;
        session->writer = std::make_unique<pm::backend::PdfWriter>([fd](const unsigned char* data, std::size_t size) {
            while (size > 0) {
                // write may take part of the bytes or be interrupted by a signal: the rest is
                // tried again. A result of 0 counts as failure, as the loop would otherwise spin.
                const ssize_t n = ::write(fd, data, size);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                data += n;
                size -= static_cast<std::size_t>(n);
            }
            return true;
        });
    }
    session->vectors = std::make_unique<pm::backend::VectorDocument>(*session->writer);
    // The job is fixed now: later changes to the settings or the format do not reach it. A file
    // destination does not use it.
    session->job = {};
    // A job without a name of its own is the program's, never a nameless one.
    session->job.title = settings->jobName.empty() ? files::ApplicationFacts().name : settings->jobName;
    session->job.media = format->pwgName;
    session->job.copies = settings->copies;
    session->job.orientation = format->orientation;
    session->pages = 0;
    session->inDocument = true;
    gPagesPrinted = 0;
    return noErr;
}

namespace {

// The page's port, on the sheet as the page format places it: a vector page unless pixels are
// asked for (or vector pages are off).
OSStatus MakePagePort(PMPrintSession session, PMPageFormat format, bool pixels)
{
    // The port covers the printable area; (0, 0) is its top-left, as the page rectangle says.
    PMRect paper, page;
    AdjustedRects(format, paper, page);
    const auto edge = [](double v) { return static_cast<SInt16>(std::lround(v)); };
    // QuickDraw coordinates are 16-bit, up to 32767. A4 at 600 dpi needs 4961 x 7016 pixels; at
    // 2880 dpi its height would be 33676, and it is refused.
    if (page.right > 32000 || page.bottom > 32000) return kPMValueOutOfRange;
    const Rect bounds{0, 0, edge(page.bottom), edge(page.right)};
    // A resolution of zero, or margins as large as the paper, leave no area to draw in.
    if (bounds.right <= 0 || bounds.bottom <= 0) return kPMInvalidPageFormat;
    const bool vector = !pixels && gVectorPages;
    GWorldPtr world = nullptr;
    // Even a vector page's port needs pixels under it to be a port. The memory stays with the
    // session, and DropPage leaves it for the next page.
    Ptr memory = vector ? session->blankPixels.Take(bounds.right, bounds.bottom)
                        : session->pageMemory.Take(bounds.right, bounds.bottom);
    const SInt32 rowBytes = vector ? session->blankPixels.RowBytes() : session->pageMemory.RowBytes();
    if (memory == nullptr ||
        NewGWorldFromPtr(&world, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, memory, rowBytes) != noErr ||
        world == nullptr)
        return memFullErr;
    // Fixed has 16 fraction bits, so 300 dpi is stored as 300 x 65536 = 19660800.
    PixMapHandle pm = GetGWorldPixMap(world);
    (**pm).hRes = static_cast<Fixed>(std::lround(format->resolution.hRes * 65536.0));
    (**pm).vRes = static_cast<Fixed>(std::lround(format->resolution.vRes * 65536.0));
    session->page = world;
    session->pageFormat = format;
    const bool landscape = pm::IsLandscape(format->orientation);
    // The sheet as the PDF shows it: a quarter turn exchanges width and height.
    session->pageWidthPts = landscape ? format->paperHeight : format->paperWidth;
    session->pageHeightPts = landscape ? format->paperWidth : format->paperHeight;
    // Back from pixels to points: at 300 dpi a left paper edge of -75 gives 75 x 0.24 = 18 points.
    // The far edges use the rounded bounds, so one pixel keeps its exact size on the sheet.
    const double sx = 72.0 / format->resolution.hRes, sy = 72.0 / format->resolution.vRes;
    session->imagePts = {-paper.top * sy, -paper.left * sx, (bounds.bottom - paper.top) * sy,
                         (bounds.right - paper.left) * sx};
    if (vector) {
        session->vectorPage = std::make_unique<pm::backend::VectorPage>(*session->vectors, session->imagePts.left,
                                                                        session->imagePts.top, sx, sy);
        // From here drawing into the port is handed to the vector page. The pointer is not owned,
        // so the port must not outlive that page.
        world->vectorSink = session->vectorPage.get();
    }
    return noErr;
}

}  // namespace

// Needs a document and no open page. An error from an earlier page is answered here again and no
// port is made; the rectangle argument is not used.
OSStatus PMSessionBeginPage(PMPrintSession session, PMPageFormat format, const PMRect*)
{
    if (session == nullptr || format == nullptr) return kPMInvalidParameter;
    if (!session->inDocument || session->page) return kPMOutOfScope;
    if (session->error != noErr) return session->error;
    return MakePagePort(session, format, false);
}

// The port belongs to the session and is gone after PMSessionEndPage. DrawPageAgainAsPixels
// replaces it, so a port fetched before that must not be used after it.
OSStatus PMSessionGetGraphicsContext(PMPrintSession session, CGrafPtr* outPort)
{
    if (session == nullptr || outPort == nullptr) return kPMInvalidParameter;
    *outPort = session->page;
    return session->page ? OSStatus{noErr} : kPMOutOfScope;
}

// Writes the page as vectors or as an image and closes it in either case, also on failure. The
// first failure is kept in the session, so the following pages are refused.
OSStatus PMSessionEndPage(PMPrintSession session)
{
    if (session == nullptr) return kPMInvalidParameter;
    if (session->page == nullptr) return kPMOutOfScope;
    OSStatus err = session->error;
    if (err == noErr && session->vectorPage) {
        // A page that asked for pixels and was not drawn again as pixels is never written.
        err = session->vectorPage->NeedsPixels()
                  ? OSStatus{kPMGeneralError}
                  : session->writer->AddPage(session->pageWidthPts, session->pageHeightPts, session->vectorPage->Page());
    } else if (err == noErr) {
        PixMapHandle pm = GetGWorldPixMap(session->page);
        LockPixels(pm);
        const PMRect& img = session->imagePts;
        // Starts as the full height, so all rows count as drawn on if AddPage returns without
        // filling it in.
        pm::backend::PageRows touched{0, (**pm).bounds.bottom};
        err = session->writer->AddPage(session->pageWidthPts, session->pageHeightPts, img.left, img.top,
                                       img.right - img.left, img.bottom - img.top, pm, &touched);
        UnlockPixels(pm);
        // Hands the memory back with the rows that were drawn on, after the writer is done with
        // the pixels.
        session->pageMemory.Give(touched.top, touched.bottom);
    } else {
        // An error was already stored: the page is closed without being written.
        session->DropPage();
        return err;
    }
    // Only pages that were written count, and the script probe sees the same number.
    if (err == noErr) gPagesPrinted = static_cast<SInt32>(++session->pages);
    else session->error = err;
    session->DropPage();
    return err;
}

// Finishes the PDF, delivers it if there is no error and at least one page, then drops the
// document. The result also stays in the session for PMSessionError.
OSStatus PMSessionEndDocument(PMPrintSession session)
{
    if (session == nullptr) return kPMInvalidParameter;
    if (!session->inDocument) return kPMOutOfScope;
    // A page still open is dropped, not written.
    session->DropPage();
    OSStatus err = session->writer->Finish();
    session->writer.reset();
    if (session->error != noErr) {
        // Cancelled or failed: nothing reaches the file or the printer.
        err = session->error == kPMCancel ? OSStatus{noErr} : session->error;
    } else if (err == noErr && session->pages > 0) {
        // A document without pages does not get here: an existing file stays, no job is sent and
        // the answer is noErr.
        if (session->destination == kPMDestinationFile) {
            if (session->fileSave->Commit() != noErr) err = wrPermErr;
        } else if (!session->CloseTemp()) {
            err = ioErr;
        } else {
            err = pm::backend::CupsSubmit(session->printer->d.id, session->tempPath, session->job);
        }
    }
    if (err != noErr && session->error == noErr) session->error = err;
    // Comes after the submission, because it deletes the spool file.
    session->DropDocument();
    return err;
}

// ---- the dialogs ----

namespace pm {

// Takes effect with the next page port; a page already open keeps its kind.
void SetVectorPages(Boolean vector) { gVectorPages = vector; }

// To be asked after drawing a page and before ending it. On true, the caller calls
// DrawPageAgainAsPixels and draws the page once more; otherwise PMSessionEndPage fails with
// kPMGeneralError.
Boolean PageNeedsPixels(PMPrintSession session)
{
    return session != nullptr && session->vectorPage != nullptr && session->vectorPage->NeedsPixels();
}

OSStatus DrawPageAgainAsPixels(PMPrintSession session, CGrafPtr* outPort)
{
    if (session == nullptr || outPort == nullptr) return kPMInvalidParameter;
    if (session->page == nullptr || session->pageFormat == nullptr) return kPMOutOfScope;
    // Kept aside because DropPage clears the session's pointer.
    PMPageFormat format = session->pageFormat;
    session->DropPage();
    // On failure no page is open any more and the caller gets a null port together with the error.
    const OSStatus err = MakePagePort(session, format, true);
    *outPort = session->page;
    return err;
}

PageSetupChoice CurrentPageSetupChoice(PMPageFormat format)
{
    PageSetupChoice c;
    if (format) {
        c.paperPWG = format->pwgName;
        c.orientation = format->orientation;
    }
    return c;
}

// An unknown paper name is accepted only when it is the one the format already has, so a format
// with a custom paper can change its orientation and keep its size.
OSStatus ApplyPageSetupChoice(PMPageFormat format, const PageSetupChoice& choice)
{
    if (format == nullptr) return kPMInvalidParameter;
    if (const PaperSize* paper = FindPaper(choice.paperPWG)) {
        PMRect r{0, 0, paper->height, paper->width};
        OSStatus err = PMSetUnadjustedPaperRect(format, &r);
        if (err) return err;
    } else if (choice.paperPWG != format->pwgName) {
        return kPMInvalidParameter;
    }
    return PMSetOrientation(format, choice.orientation, false);
}

PrintChoice CurrentPrintChoice(PMPrintSession session, PMPrintSettings settings)
{
    PrintChoice c;
    if (session && session->printer) c.printerID = session->printer->d.id;
    if (settings) {
        c.copies = settings->copies;
        c.firstPage = settings->firstPage;
        c.lastPage = settings->lastPage;
        c.toFile = settings->destination == kPMDestinationFile;
        c.filePath = settings->filePath;
    }
    return c;
}

// Checks the numbers before touching anything, then sets the printer, the destination and the
// pages. The printer comes first because the destination depends on whether it writes to a file.
OSStatus ApplyPrintChoice(PMPrintSession session, PMPrintSettings settings, const PrintChoice& choice)
{
    if (session == nullptr || settings == nullptr) return kPMInvalidParameter;
    if (choice.copies < 1 || choice.firstPage < 1 || choice.lastPage < choice.firstPage) return kPMValueOutOfRange;
    // An empty id keeps the current printer.
    if (!choice.printerID.empty() && choice.printerID != session->printer->d.id) {
        OSStatus err = PMSessionSetCurrentPrinter(session, choice.printerID);
        if (err) return err;
    }
    // The file printer makes the destination a file whatever the choice says, and an empty path is
    // then refused.
    const bool toFile = choice.toFile || PMPrinterIsFile(session->printer);
    OSStatus err = PMSessionSetDestination(session, settings, toFile ? kPMDestinationFile : kPMDestinationPrinter,
                                           choice.filePath);
    if (err) return err;
    settings->copies = choice.copies;
    settings->firstPage = choice.firstPage;
    settings->lastPage = choice.lastPage;
    return noErr;
}

}  // namespace pm

OSStatus PMSessionPageSetupDialog(PMPrintSession session, PMPageFormat format, Boolean* outAccepted)
{
    if (session == nullptr || format == nullptr || outAccepted == nullptr) return kPMInvalidParameter;
    *outAccepted = false;
    pm::PageSetupDialogFunc dialog = pm::gPageSetupDialog;
    // Without a screen there is nobody to ask.
    if (dialog == nullptr && toolbox::CurrentBackend() != nullptr) dialog = &pm::RunPageSetupDialog;
    if (dialog == nullptr) return kPMNotImplemented;
    pm::PageSetupChoice choice = pm::CurrentPageSetupChoice(format);
    // A cancelled page setup is no error: the answer is noErr with outAccepted false, and the
    // session's error is not touched.
    if (!dialog(choice)) return noErr;
    OSStatus err = pm::ApplyPageSetupChoice(format, choice);
    // The margins belong to the former paper until this asks the printer again.
    if (err == noErr) err = PMSessionValidatePageFormat(session, format, nullptr);
    *outAccepted = err == noErr;
    return err;
}

OSStatus PMSessionPrintDialog(PMPrintSession session, PMPrintSettings settings, PMPageFormat format,
                              Boolean* outAccepted)
{
    if (session == nullptr || settings == nullptr || format == nullptr || outAccepted == nullptr)
        return kPMInvalidParameter;
    *outAccepted = false;
    pm::PrintDialogFunc dialog = pm::gPrintDialog;
    if (dialog == nullptr && toolbox::CurrentBackend() != nullptr) dialog = &pm::RunPrintDialog;
    if (dialog == nullptr) return kPMNotImplemented;
    pm::PrintChoice choice = pm::CurrentPrintChoice(session, settings);
    if (!dialog(choice, settings->rangeMin, settings->rangeMax)) {
        // Unlike page setup, cancelling here is also stored in the session, so PMSessionError
        // tells it from acceptance. PMSessionBeginDocument clears it.
        session->error = kPMCancel;
        return noErr;
    }
    OSStatus err = pm::ApplyPrintChoice(session, settings, choice);
    // The dialog may have changed the printer, so the format's margins and highest resolution are
    // checked against the new one.
    if (err == noErr) err = PMSessionValidatePageFormat(session, format, nullptr);
    if (err == noErr) err = PMSessionValidatePrintSettings(session, settings, nullptr);
    *outAccepted = err == noErr;
    return err;
}
