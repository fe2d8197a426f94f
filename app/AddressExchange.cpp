/*
 * Runs the export and import of the address book around the file dialogs. An import goes from the
 * chosen file to its bytes, through PrepareImportText to a reader over the converted text, then to
 * the pairing dialog and last to ImportRecords. The document is handed on only in that last step,
 * so cancelling earlier leaves it unchanged. Cancelling is a quiet return, while other errors from
 * the dialogs are thrown.
 */
#include "app/AddressExchange.h"

#include <string>

#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "address/CAddressCSV.h"
#include "address/CAddressDoc.h"
#include "app/CImportAddressDlg.h"
#include "card/InitialOpenFolder.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LException.h"
#include "platform/framework/LFileStream.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Navigation.h"

namespace {

constexpr ResIDT kSaveFailureStrings = 1000;
constexpr SInt16 kStrSaveFailure = 6;

// The target of before a command comes back however the command ends.
class StTargetKeeper {
public:
    StTargetKeeper() : mTarget(LCommander::GetTarget()) {}
    ~StTargetKeeper()
    {
        if (mTarget) LCommander::SwitchTarget(mTarget);
    }
    // A copy would switch the target back a second time, when its own scope ends.
    StTargetKeeper(const StTargetKeeper&) = delete;
    StTargetKeeper& operator=(const StTargetKeeper&) = delete;

private:
    LCommander* mTarget;
};

// Takes the first file of the reply and disposes of the reply on every path, before any throw, so
// callers must not use it afterwards. A reply without a valid record counts as cancelled and gives
// false.
bool ReplyFile(NavReplyRecord& reply, FSSpec& outFile)
{
    AEKeyword keyword;
    DescType type;
    Size size = 0;
    const OSErr err = reply.validRecord ? AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, &outFile,
                                                      sizeof outFile, &size)
                                        : OSErr(userCanceledErr);
    NavDisposeReply(&reply);
    if (err == userCanceledErr) return false;
    ThrowIfOSErr_(err);
    return true;
}

std::string JoinLines(const std::vector<SInt32>& lines)
{
    std::string s;
    // At most ten numbers are listed: twelve lines give the first ten and " ...".
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i) s += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > 10) s += " ...";
    return s;
}

}  // namespace

void MakeImportItems(CTArray<SCSVItemRec>& outItems)
{
    outItems.RemoveAt(outItems.GetCount(), 0);
    for (SInt16 i = 0; i < addresscsv::kImportItemCount; ++i) {
        SCSVItemRec item{};
        Str255 name;
        // GetIndString counts from 1, so item 0 takes string 1.
        GetIndString(name, kImportItemStrings, static_cast<SInt16>(i + 1));
        pstr::Assign(item.name, pstr::View(name), 63);
        item.sourceColumn = -1;
        outItems.Add(item);
    }
}

void ExportAddressFile(const CAddressDoc& inDoc)
{
    StTargetKeeper keeper;
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    NavReplyRecord reply;
    const OSErr err = NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', 'ttxt', nullptr);
    // A cancel can arrive as the dialog's result or as a reply without a valid record; ReplyFile
    // catches the second.
    if (err == userCanceledErr) return;
    ThrowIfOSErr_(err);
    FSSpec file;
    if (!ReplyFile(reply, file)) return;
    if (addresscsv::ExportToFile(inDoc, file) != noErr)
        MessageBoxRes(kSaveFailureStrings, kStrSaveFailure, nullptr, kMBKindOK | kMBIconCaution);
}

bool ImportAddressFile(CAddressDoc& ioDoc)
{
    StTargetKeeper keeper;
    FSSpec start;
    GetInitialOpenFolder(start);
    AEDesc location;
    const bool haveLocation = AECreateDesc(typeFSS, &start, sizeof start, &location) == noErr;
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    // ReplyFile reads only the first file, so the dialog must not offer a choice of several.
    options.dialogOptionFlags &= ~kNavAllowMultipleFiles;
    NavReplyRecord reply;
    const OSErr err = NavChooseFile(haveLocation ? &location : nullptr, &reply, &options, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
    // Released before the error checks, so that neither the return nor the throw leaks it.
    if (haveLocation) AEDisposeDesc(&location);
    if (err == userCanceledErr) return false;
    ThrowIfOSErr_(err);
    FSSpec file;
    if (!ReplyFile(reply, file)) return false;
    return ImportAddressFrom(ioDoc, file);
}

bool ImportAddressFrom(CAddressDoc& ioDoc, const FSSpec& inFile)
{
    std::string bytes;
    {
        // The stream lives only in this block, so it is gone before a message or the pairing
        // dialog waits for the user.
        LFileStream stream(inFile);
        stream.OpenDataFork(fsRdPerm);
        const SInt32 length = stream.GetLength();
        bytes.resize(static_cast<std::size_t>(length));
        if (length > 0) stream.ReadBlock(bytes.data(), length);
    }
    addresscsv::STextReport textReport;
    std::string text = addresscsv::PrepareImportText(bytes, textReport);
    // Said before the pairing, so that the user can still cancel.
    if (textReport.unconvertibleChars > 0) {
        Str255 message;
        GetIndString(message, kExchangeStrings, kStrImportUnconvertible);
        FillMessage(message, message, {std::to_string(textReport.unconvertibleChars), JoinLines(textReport.unconvertibleLines)});
        MessageBox(message, nullptr, kMBKindOK | kMBIconNote);
    }
    // The stream is given the address of the text's buffer. Declared earlier, the text outlives
    // both stream and reader; keep that order and leave the text unchanged while they are in use.
    LDataStream stream(text.data(), static_cast<SInt32>(text.size()));
    CIndexedSepaText reader(stream, ',', 0, -1);
    CTArray<SCSVItemRec> items;
    MakeImportItems(items);
    SInt16 sender = 0;
    if (!DlgImportAddress(reader, items, sender, addresscsv::kImportPreviewLines, false)) return false;

    const addresscsv::SImportReport report = addresscsv::ImportRecords(ioDoc, reader, items, sender);
    if (report.refused > 0) {
        Str255 message;
        GetIndString(message, kExchangeStrings, kStrImportBookFull);
        FillMessage(message, message, {std::to_string(report.refused)});
        MessageBox(message, nullptr, kMBKindOK | kMBIconCaution);
    }
    // Refused lines alone do not count: 0 added and 5 refused shows the message and still answers
    // false.
    return report.added > 0;
}
