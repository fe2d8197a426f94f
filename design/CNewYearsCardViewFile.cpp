// The card file of the card design view: its layout, reading (older versions included) and
// saving through the safe save.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "PowerPlantLibX/Utilities/CRatio.h"
#include "card/CDispObjRegistrar.h"
#include "card/CDOPicture.h"
#include "card/CDisplayObject.h"
#include "design/CNewYearsCardView.h"
#include "card/CPostcardSite.h"
#include "card/PrintUtils.h"
#include "design/CardFileFormat.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/files/SafeSave.h"
#include "platform/framework/LException.h"
#include "platform/framework/LFile.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UPrinting.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"

namespace {

constexpr PaneIDT kCardSiteID = 'Pcvw';
constexpr ResIDT kCardFileStrings = 1000;
constexpr SInt16 kStrSaveFailed = 6;
// Versions 1 and 2 were laid out on a smaller card.
constexpr SInt32 kOldCardScaleNum = 490;
constexpr SInt32 kOldCardScaleDen = 407;

// What comes before the display objects.
struct SCardHeader {
    SInt16 version = 0;
    SInt16 orientation = 0;
    std::unique_ptr<StHandleBlock> printRecord;
};

void ReadHeader(LStream& s, SCardHeader& outHeader)
{
    Str255 identifier;
    UInt8 length = 0;
    s >> length;
    identifier[0] = length;
    s.ReadBlock(identifier + 1, length);
    SInt16 second = 0;
    s >> outHeader.version >> second >> outHeader.orientation;
    // A later release's file reads as the latest layout this one knows; every orientation but
    // portrait is landscape.
    outHeader.version = std::clamp<SInt16>(outHeader.version, 1, kCardFileVersion);
    if (outHeader.orientation != 0) outHeader.orientation = 1;
    if (outHeader.version >= 2) {
        SInt32 n = 0;
        s >> n;
        if (n < -1 || n > s.GetLength() - s.GetMarker()) Throw_(err_AssertFailed);
        if (n >= 0) {
            Handle h = NewHandle(n);
            ThrowIfMemFail_(h);
            outHeader.printRecord = std::make_unique<StHandleBlock>(h);
            if (n > 0) s.ReadBlock(*h, n);
        }
    }
}

// The objects of one site onto another, in their order, each at the place in the new site's
// image that it had in the old one. Their places in tenths are noted again on the new site's
// scale (the move notes them), as if they had been read there.
void MoveObjects(CSiteView& ioFrom, CSiteView& ioTo)
{
    SPoint32 from, to;
    ioFrom.GetImageLocation(from);
    ioTo.GetImageLocation(to);
    const std::vector<LPane*> objects = ioFrom.GetSubPanes();
    for (LPane* p : objects) {
        if (auto* object = dynamic_cast<CDisplayObject*>(p)) object->forgetDeciMilliFrame();
        p->PutInside(&ioTo, false);
        p->MoveBy(to.h - from.h, to.v - from.v, false);
    }
    ioTo.Refresh();
}

}  // namespace

void CNewYearsCardView::SaveToStream(LStream& s)
{
    s.WriteBlock(kCardFileIdentifier, sizeof kCardFileIdentifier);
    s << kCardFileVersion << kCardFileSecondWord << mOrientation;
    Handle record = UPrinting::GetAppPrintSpec().GetPrintRecord();
    if (record == nullptr) {
        s << SInt32(-1);
    } else {
        StHandleBlock owner(record);
        const SInt32 n = static_cast<SInt32>(GetHandleSize(record));
        s << n;
        if (n > 0) s.WriteBlock(*record, n);
    }
    CDispObjRegistrar::writeObjects(*GetSite(), s, false);
}

void CNewYearsCardView::LoadFromStream(LStream& s)
{
    SCardHeader header;
    ReadHeader(s, header);
    // A view that shows no card yet gets one to copy.
    if (FindPaneByID(kCardSiteID) == nullptr) SetPageOrientation(header.orientation);

    // The objects are read once, into an empty copy of the site off the screen: a file that
    // cannot be read whole changes nothing.
    std::unique_ptr<CSiteView> scratch(GetSite()->makeClone());
    CDispObjRegistrar::readObjects(*scratch, s, false);
    // What follows the objects (a later release's additions) is left unread.

    SetPageOrientation(header.orientation);
    if (header.version < 2) SetPrinterPaper(kPostcardPaper, header.orientation == 1);
    else if (header.printRecord) UPrinting::GetAppPrintSpec().SetPrintRecord(header.printRecord->Get());
    ClearPaperRect();
    ClearPageRect();

    CPostcardSite& shown = *GetSite();
    shown.deleteAllObject();
    MoveObjects(*scratch, shown);
    if (header.version <= 2) ConvertFrameAllObjects(shown, CRatio(kOldCardScaleNum, kOldCardScaleDen), false);
    shown.clearAllSelected(true);
    shown.sortOrder();
    shown.setModified(false);
    if (auto* file = dynamic_cast<LFile*>(&s)) file->GetSpecifier(mCardFile);
    Refresh();
}

namespace {

constexpr ResIDT kCardStrings = 4000;
constexpr SInt16 kStrUnreadablePictures = 7, kStrPictureEntry = 8, kStrEntrySeparator = 9, kStrMorePictures = 10;
// Where on the card: 左上, 上, 右上, 左, 中央, 右, 左下, 下, 右下.
constexpr ResIDT kPlaceStrings = 4001;
// The most pictures named one by one; the others are counted.
constexpr std::size_t kNamedPictures = 5;

std::string IndString(ResIDT inList, SInt16 inIndex)
{
    Str255 s;
    GetIndString(s, inList, inIndex);
    return std::string(pstr::View(s));
}

// The ninth of the card a frame's centre lies in, 0 the top left to 8 the bottom right.
SInt16 PlaceOnCard(const Rect& inFrame, const Rect& inCard)
{
    const auto third = [](SInt32 at, SInt32 from, SInt32 to) -> SInt16 {
        const SInt32 size = std::max<SInt32>(1, to - from);
        return static_cast<SInt16>(std::clamp<SInt32>((at - from) * 3 / size, 0, 2));
    };
    const SInt32 h = (SInt32(inFrame.left) + inFrame.right) / 2, v = (SInt32(inFrame.top) + inFrame.bottom) / 2;
    return static_cast<SInt16>(third(v, inCard.top, inCard.bottom) * 3 + third(h, inCard.left, inCard.right));
}

}  // namespace

std::vector<SInt32> CNewYearsCardView::UnreadablePictures()
{
    std::vector<SInt32> out;
    CPostcardSite* site = GetSite();
    if (site == nullptr) return out;
    SInt32 number = 0;
    for (LPane* pane : site->GetSubPanes())
        if (auto* picture = dynamic_cast<CDOPicture*>(pane)) {
            ++number;
            if (picture->HasUnreadablePicture()) out.push_back(number);
        }
    return out;
}

void CNewYearsCardView::ReportUnreadablePictures()
{
    const std::vector<SInt32> numbers = UnreadablePictures();
    if (numbers.empty()) return;
    CPostcardSite& site = *GetSite();
    Rect card;
    site.CalcPortFrameRect(card);
    std::vector<CDOPicture*> pictures;
    for (LPane* pane : site.GetSubPanes())
        if (auto* picture = dynamic_cast<CDOPicture*>(pane)) pictures.push_back(picture);
    std::string list;
    for (std::size_t i = 0; i < numbers.size() && i < kNamedPictures; ++i) {
        Rect frame;
        pictures[static_cast<std::size_t>(numbers[i] - 1)]->CalcPortFrameRect(frame);
        const std::string place = IndString(kPlaceStrings, static_cast<SInt16>(PlaceOnCard(frame, card) + 1));
        if (i > 0) list += IndString(kCardStrings, kStrEntrySeparator);
        list += FillMarks(IndString(kCardStrings, kStrPictureEntry), {std::to_string(numbers[i]), place});
    }
    if (numbers.size() > kNamedPictures) {
        list += IndString(kCardStrings, kStrEntrySeparator);
        list += FillMarks(IndString(kCardStrings, kStrMorePictures), {std::to_string(numbers.size() - kNamedPictures)});
    }
    Str255 text;
    GetIndString(text, kCardStrings, kStrUnreadablePictures);
    FillMessage(text, text, {list});
    MessageBox(text, nullptr, kMBKindOK | kMBIconCaution);
}

namespace {

// Where the save dialog starts: beside the design's file, or for a new design in the user's
// documents folder (never where the last picture came from).
bool ProposedFolder(const FSSpec& inCurrent, FSSpec& outFolder)
{
    if (inCurrent.name[0] != 0) return FSMakeFSSpec(inCurrent.vRefNum, inCurrent.parID, nullptr, &outFolder) == noErr;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    return FindFolder(kOnSystemDisk, kDocumentsFolderType, kDontCreateFolder, &vRefNum, &dirID) == noErr &&
           FSMakeFSSpec(vRefNum, dirID, nullptr, &outFolder) == noErr;
}

// The file chosen in the save dialog, or false when the user cancelled.
bool AskCardFile(const FSSpec& inCurrent, FSSpec& outFile)
{
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    options.dialogOptionFlags = 7;
    std::memcpy(options.savedFileName, inCurrent.name, inCurrent.name[0] + 1u);
    FSSpec folder;
    AEDesc location;
    const bool haveLocation =
        ProposedFolder(inCurrent, folder) && AECreateDesc(typeFSS, &folder, sizeof folder, &location) == noErr;
    NavReplyRecord reply;
    const OSErr err = NavPutFile(haveLocation ? &location : nullptr, &reply, &options, nullptr, kCardFileType,
                                 kCardFileCreator, nullptr);
    if (haveLocation) AEDisposeDesc(&location);
    if (err == userCanceledErr) return false;
    ThrowIfOSErr_(err);
    AEKeyword keyword;
    DescType type;
    Size size = 0;
    const OSErr got = reply.validRecord ? AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, &outFile,
                                                      sizeof outFile, &size)
                                        : OSErr(userCanceledErr);
    NavDisposeReply(&reply);
    if (got == userCanceledErr) return false;
    ThrowIfOSErr_(got);
    return true;
}

// A file of the user's documents folder that does not exist yet: 名称未設定.qmcd, then with a
// number.
bool NewFileInDocuments(FSSpec& outFile)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (FindFolder(kOnSystemDisk, kDocumentsFolderType, kCreateFolder, &vRefNum, &dirID) != noErr) return false;
    // 名称未設定
    constexpr std::string_view kUntitled = "\x96\xBC\x8F\xCC\x96\xA2\x90\xDD\x92\xE8";
    for (int n = 1; n < 1000; ++n) {
        Str255 name;
        pstr::Assign(name, std::string(kUntitled) + (n == 1 ? std::string() : " " + std::to_string(n)) + ".qmcd");
        const OSErr err = FSMakeFSSpec(vRefNum, dirID, name, &outFile);
        if (err == fnfErr) return true;
        if (err != noErr) return false;
    }
    return false;
}

}  // namespace

Boolean CNewYearsCardView::DoSave(Boolean inSaveAs)
{
    FSSpec file = mCardFile;
    if (file.name[0] == 0 || inSaveAs) {
        if (!AskCardFile(mCardFile, file)) return false;
    }
    if (!WriteCardFile(file)) {
        MessageBoxRes(kCardFileStrings, kStrSaveFailed, nullptr, 0x30);
        return false;
    }
    return true;
}

Boolean CNewYearsCardView::SaveUnasked()
{
    FSSpec file = mCardFile;
    if (file.name[0] == 0 && !NewFileInDocuments(file)) {
        std::fprintf(stderr, "Quellmarin: the design could not be saved: no documents folder\n");
        return false;
    }
    const bool named = mCardFile.name[0] == 0;
    if (!WriteCardFile(file)) {
        std::fprintf(stderr, "Quellmarin: the design could not be saved\n");
        return false;
    }
    std::string path;
    if (named && files::PathFromFSSpec(file, path) == noErr)
        std::fprintf(stderr, "Quellmarin: the design was saved as %s\n", path.c_str());
    return true;
}

Boolean CNewYearsCardView::WriteCardFile(const FSSpec& inFile)
{
    const FSSpec file = inFile;
    try {
        // Frames are always stored at the small size.
        ZoomUp(false);
        LHandleStream bytes;
        SaveToStream(bytes);
        Handle data = bytes.GetDataHandle();
        const SInt32 n = bytes.GetLength();
        // The old file stays as it was until the new one is whole on the disk.
        ThrowIfOSErr_(files::FSpReplaceDataFork(&file, kCardFileCreator, kCardFileType, [&](SInt16 refNum) -> OSErr {
            SInt32 count = n;
            return FSWrite(refNum, &count, *data);
        }));
    } catch (...) {
        GetSite()->setModified(true);
        return false;
    }
    mCardFile = file;
    if (mUndoer != nullptr) mUndoer->PostAction(nullptr);
    return true;
}
