/*
 * Builds the order package in the temporary folder and starts the upload program on it.
 * WriteNetPrintPackage makes the outer folder and the one inside it, then fills them with what the
 * Make and Write helpers produce. CreateFolder has to run on a spec before Inside can name a file
 * in it, since it turns the spec into the folder's contents. LaunchTellomarModule needs the other
 * form, the spec of the folder itself, which is what outPackage holds.
 */
#include "design/NetPrint.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "PowerPlantLibX/Utilities/CJPEGImage.h"
#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "address/ApplicationSignature.h"
#include "address/CAddressDoc.h"
#include "address/CSenderDoc.h"
#include "design/ContactXML.h"
#include "card/CSiteView.h"
#include "design/PictureExport.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/files/SafeSave.h"
#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LView.h"
#include "platform/process/Launch.h"
#include "platform/qd/GWorld.h"
#include "platform/text/CP932.h"
#include "platform/text/Script.h"

namespace {

// Both function pointers are null until SetNetPrintHooks has been called.
SNetPrintHooks gHooks;

// Beside the bundle: the executable lies in Contents:MacOS.
constexpr std::string_view kModulePath = "::::Tellomar:Pelvoran";
// The leading colon makes this a partial path, taken from the directory given to FSMakeFSSpec.
constexpr std::string_view kPackageFolder = ":Velkorin2006TempDir";
constexpr std::string_view kZipFolder = ":ZipFiles";
constexpr SInt32 kImageDpi = 350;
constexpr OSType kCreator = kApplicationCreator, kTextType = 'TEXT', kJpegCreator = 'ogle', kJpegType = 'JPEG';

struct SImageSize {
    SInt16 width, height;
};
// Portrait sizes at 350 dpi: the card's 100 x 148 mm, and the card with its printing margin.
constexpr SImageSize kWithBorder{1377, 2039};
// About 106 x 151 mm at 350 dpi. Its proportions differ from the card's, which is why
// WriteDesignImage has to crop.
constexpr SImageSize kBorderless{1460, 2081};

// The folder must already have gone through CreateFolder: its parID is then the folder's own
// directory, not its parent's. A name not found is accepted, as the file may be yet to be written.
FSSpec Inside(const FSSpec& inFolder, std::string_view inName)
{
    FSSpec spec;
    Str255 name;
    pstr::Assign(name, inName);
    const OSErr err = FSMakeFSSpec(inFolder.vRefNum, inFolder.parID, name, &spec);
    if (err != noErr && err != fnfErr) ThrowOSErr_(err);
    return spec;
}

// Writes a new file of the bytes: one of the name that exists is replaced whole.
void WriteNewFile(const FSSpec& inFile, OSType inCreator, OSType inType, const std::string& inBytes)
{
    ThrowIfOSErr_(files::FSpReplaceDataFork(&inFile, inCreator, inType, [&](SInt16 refNum) -> OSErr {
        SInt32 n = static_cast<SInt32>(inBytes.size());
        // Empty contents skip the write and leave an empty file, which is not an error.
        if (n == 0) return OSErr{noErr};
        return FSWrite(refNum, &n, inBytes.data());
    }));
}

// A sender field between quotes, its quotes doubled and its line feeds as CR LF, so that a
// reader gives it back unchanged; an empty field is nothing.
void AppendQuoted(std::string& out, ConstStringPtr inField)
{
    if (inField[0] == 0) return;
    const std::string_view s(reinterpret_cast<const char*>(inField + 1), inField[0]);
    out.push_back('"');
    for (std::size_t i = 0; i < s.size();) {
        // Steps by whole CP932 characters, so that only single-byte ones are compared. The cap
        // covers a lead byte at the very end with no second byte after it. The field a"b comes out
        // as "a""b".
        const std::size_t n = std::min(cp932::CharLength(s, i), s.size() - i);
        if (n == 1 && s[i] == '"') out.push_back('"');
        if (n == 1 && s[i] == '\n') out.push_back('\r');
        out.append(s.substr(i, n));
        i += n;
    }
    out.push_back('"');
}

}  // namespace

void SetNetPrintHooks(const SNetPrintHooks& inHooks) { gHooks = inHooks; }
const SNetPrintHooks& GetNetPrintHooks() { return gHooks; }

Boolean GetTellomarModuleSpec(FSSpec& outSpec)
{
    try {
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        GetAppDirID(vRefNum, dirID);
        Str255 path;
        pstr::Assign(path, kModulePath);
        // The first colon starts a partial path and each further one climbs a level: from MacOS to
        // Contents, to the bundle, to the folder that holds it. A missing file still gives a
        // usable spec, so true here doesn't mean that the program exists; TellomarEnabled tests
        // that.
        const OSErr err = FSMakeFSSpec(vRefNum, dirID, path, &outSpec);
        return err == noErr || err == fnfErr;
    } catch (...) {
        return false;
    }
}

Boolean TellomarEnabled()
{
    FSSpec spec;
    return GetTellomarModuleSpec(spec) && ExistFile(spec) && !ExistDirectory(spec);
}

void LaunchTellomarModule(const FSSpec& inPackage)
{
    FSSpec program;
    // Without a spec or a path for the program nothing is started, and the caller isn't told.
    if (!GetTellomarModuleSpec(program)) return;
    std::string path, package;
    if (files::PathFromFSSpec(program, path) != noErr) return;
    files::PathFromFSSpec(inPackage, package);
    // The package's place is private to this run, so the program is told where it is.
    launch::LaunchProgram(path, {package});
}

void CreateFolder(FSSpec& ioSpec)
{
    SInt32 dirID = 0;
    if (ExistFile(ioSpec) && !ExistDirectory(ioSpec)) ThrowIfOSErr_(FSpDelete(&ioSpec));
    // An existing folder is reused with its contents, so files of an earlier order may still be in
    // it.
    if (ExistDirectory(ioSpec)) {
        if (!DirIDFromFSSpec(ioSpec, dirID)) Throw_(err_AssertFailed);
    } else {
        ThrowIfOSErr_(FSpDirCreate(&ioSpec, smSystemScript, &dirID));
    }
    // Done last, because the tests and calls above need the folder's own name and parent.
    ioSpec.parID = dirID;
    ioSpec.name[0] = 0;
}

void WriteString(LStream& s, ConstStringPtr inText, Boolean inConvert)
{
    std::string bytes;
    for (UInt8 i = 1; i <= inText[0]; ++i) {
        if (inConvert && inText[i] == '\n') bytes.push_back('\r');
        bytes.push_back(static_cast<char>(inText[i]));
    }
    if (!bytes.empty()) s.WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size()));
}

void HideAddressListForTL(LView* inView)
{
    // A null view, or one without the book pane, is left as it is.
    if (inView == nullptr) return;
    LPane* book = inView->FindPaneByID(kNetPrintBookID);
    if (book == nullptr) return;
    book->FocusDraw();
    book->Hide();
    delete book;
    // The pane is gone by now, so the area it covered has to be drawn again.
    inView->Refresh();
}

std::string MakeSenderCSV()
{
    using F = CSenderDoc::EOffset;
    std::string out;
    for (SInt16 n = 1; n <= 3; ++n) {
        CSenderDoc sender(n);
        sender.Read(n);
        Str255 label;
        pstr::Assign(label, "\x8D\xB7\x8F\x6F\x90\x6C" /* 差出人 */ + std::to_string(n));
        const unsigned char empty[] = {0};
        // Columns with no sender field are passed as empty, so that the later ones keep their
        // places. The pointers reach into this pass's sender and label and must not outlive it.
        const ConstStringPtr fields[17] = {
            label, sender.Field(F::kName), empty, sender.Field(F::kJointName), empty, empty, empty, empty,
            sender.Field(F::kZip), sender.Field(F::kAddress1), sender.Field(F::kAddress2), sender.Field(F::kCompany),
            sender.Field(F::kDepartment), sender.Field(F::kJobTitle), sender.Field(F::kTel), sender.Field(F::kFax),
            sender.Field(F::kEmail)};
        for (int f = 0; f < 17; ++f) {
            AppendQuoted(out, fields[f]);
            // Sixteen commas and a CR LF make a row of 17 columns, even when most are empty.
            out += f < 16 ? "," : "\r\n";
        }
    }
    return out;
}

// Lines end in a bare CR here, unlike the CR LF of the CSV. The first line is the name in
// kZipFolder without its colon.
std::string MakeRequestText(Boolean inNewYear) { return inNewYear ? "ZipFiles\rNormal\r" : "ZipFiles\rMochu\r"; }

std::string DesignImageName(Boolean inBorder, Boolean inPortrait)
{
    // A bordered landscape image is "AY_Dsgn1.jpg", a borderless portrait one "NT_Dsgn1.jpg".
    return std::string(inBorder ? "A" : "N") + (inPortrait ? "T" : "Y") + "_Dsgn1.jpg";
}

void WriteDesignImage(CSiteView& inSite, Boolean inBorder, Boolean inPortrait, const FSSpec& inFile)
{
    // Resizing is done on this owned print copy, so the site on screen keeps its size.
    std::unique_ptr<CSiteView> copy(inSite.getPrintView());
    if (!copy) Throw_(err_AssertFailed);
    SImageSize size = inBorder ? kWithBorder : kBorderless;
    if (!inPortrait) std::swap(size.width, size.height);
    SImageSize card = kWithBorder;
    if (!inPortrait) std::swap(card.width, card.height);
    // The card scaled evenly until it covers the image: the overflow is cut off on both sides.
    const double scale = std::max(double(size.width) / card.width, double(size.height) / card.height);
    // Borderless portrait: the scale is 1460 / 1377, about 1.0603, which gives 1460 x 2162 for an
    // image of 1460 x 2081. The lower bound keeps rounding from making the drawing smaller than
    // the image, so the offsets below can't be negative.
    const SInt16 drawnW = std::max<SInt16>(size.width, static_cast<SInt16>(card.width * scale + 0.5));
    const SInt16 drawnH = std::max<SInt16>(size.height, static_cast<SInt16>(card.height * scale + 0.5));
    // Point takes the vertical value first, hence height before width.
    copy->adjustSizeTo(Point{drawnH, drawnW}, false);
    std::unique_ptr<LGWorld> drawn(MakeObjectImage(*copy, 32));
    copy.reset();

    const Rect bounds{0, 0, size.height, size.width};
    LGWorld image(bounds, 32, useTempMem);
    {
        // Both pixel maps stay locked for the whole copy, as the base addresses are used
        // throughout.
        CPixelLocker from(*drawn);
        CPixelLocker to(image);
        PixMapHandle src = from, dst = to;
        const SInt32 srcRow = GetPixMapRowBytes(src), dstRow = GetPixMapRowBytes(dst);
        // In the borderless portrait case dy is 81 / 2 = 40: 40 rows are cut at the top and 41 at
        // the bottom. With a border both offsets are 0.
        const SInt32 dx = (drawnW - size.width) / 2, dy = (drawnH - size.height) / 2;
        const auto* s = reinterpret_cast<const UInt8*>(GetPixBaseAddr(src));
        auto* d = reinterpret_cast<UInt8*>(GetPixBaseAddr(dst));
        // Copied row by row because the two maps may have different row lengths; a 32-bit pixel
        // takes 4 bytes.
        for (SInt32 y = 0; y < size.height; ++y)
            std::memcpy(d + static_cast<size_t>(y) * dstRow, s + static_cast<size_t>(y + dy) * srcRow + dx * 4,
                        static_cast<size_t>(size.width) * 4);
    }
    drawn.reset();
    CJPEGImage jpeg(true);
    {
        // The resolution is a 16.16 fixed-point number, hence the shift, and is set before the
        // conversion reads the map.
        CPixelLocker lock(image);
        PixMapHandle pm = lock;
        (**pm).hRes = kImageDpi << 16;
        (**pm).vRes = kImageDpi << 16;
        ThrowIfOSErr_(jpeg.ConvertFromPixMap(pm, bounds, codecNormalQuality, bestCompressionCodec));
    }
    Handle data = jpeg.GetData();
    if (data == nullptr) Throw_(memFullErr);
    WriteNewFile(inFile, kJpegCreator, kJpegType,
                 std::string(reinterpret_cast<const char*>(*data), static_cast<size_t>(GetHandleSize(data))));
}

void WriteNetPrintPackage(CSiteView& inSite, CAddressDoc& inBook, Boolean inBorder, Boolean inNewYear,
                          Boolean inPortrait, FSSpec& outPackage)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ThrowIfOSErr_(FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID));
    FSSpec package;
    Str255 name;
    pstr::Assign(name, kPackageFolder);
    OSErr err = FSMakeFSSpec(vRefNum, dirID, name, &package);
    if (err != noErr && err != fnfErr) ThrowOSErr_(err);
    // Copied before CreateFolder changes package, so the caller gets the folder itself and not its
    // contents.
    outPackage = package;
    CreateFolder(package);
    FSSpec zip = Inside(package, kZipFolder);
    CreateFolder(zip);

    WriteNewFile(Inside(zip, "Sender.csv"), kCreator, kTextType, MakeSenderCSV());
    // An image of the other name from an earlier order would go with this one: it goes first.
    for (Boolean border : {false, true})
        for (Boolean portrait : {false, true}) {
            // Goes through all four names DesignImageName can give, since the reused folder may
            // hold any of them.
            const FSSpec old = Inside(zip, DesignImageName(border, portrait));
            if (ExistFile(old)) ThrowIfOSErr_(FSpDelete(&old));
        }
    WriteDesignImage(inSite, inBorder, inPortrait, Inside(zip, DesignImageName(inBorder, inPortrait)));
    WriteNewFile(Inside(package, "Req.txt"), kCreator, kTextType, MakeRequestText(inNewYear));

    std::string xml;
    WriteContactXMLHead(xml);
    SAddressData record;
    // A negative index or one past the data ends the list. With nothing selected the document is
    // just its head and end.
    for (SInt32 i = inBook.GetFirstSelected(); i >= 0 && i < inBook.GetDataCount(); i = inBook.GetNextSelected(i)) {
        inBook.GetData(i, record);
        WriteAddressItem(xml, record);
    }
    WriteContactXMLEnd(xml);
    // The XML is gathered in memory first, so an exception while reading records leaves no partial
    // address file.
    WriteNewFile(Inside(zip, "Address1.xml"), kCreator, kTextType, xml);
}
