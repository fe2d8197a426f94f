/*
 * Finds, loads and saves the address book file, and turns failures inside the stream work into
 * error codes or a load report. A caller gets an FSSpec from MakeSpec and hands it to the other
 * calls; the document does its own reading and writing through the stream opened here. Save first
 * copies the old data fork aside when asked to or when the document remembers a damaged load, and
 * that memory is given up only after a write has succeeded.
 */
#include "address/CAddressFile.h"

#include <cstring>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/framework/LFileStream.h"
#include "platform/resources/Resources.h"
#include "platform/text/CP932.h"

namespace {

bool Exists(const FSSpec& spec)
{
    FInfo info;
    // Any error counts as absent, not only fnfErr.
    return FSpGetFInfo(&spec, &info) == noErr;
}

OSErr CopyDataFork(const FSSpec& from, const FSSpec& to)
{
    try {
        LFile source(from);
        Handle bytes = source.ReadDataFork();
        const SInt32 size = GetHandleSize(bytes);
        LFile target(to);
        if (!target.SpecifierExists()) target.CreateNewDataFile(CAddressFile::kCreator, CAddressFile::kFileType);
        target.OpenDataFork(fsWrPerm);
        {
            // The handle stays locked while its bytes are passed by pointer, because a moving
            // block would leave that pointer stale. The saved state is put back afterwards instead
            // of a plain unlock.
            SInt8 state = HGetState(bytes);
            HLock(bytes);
            target.WriteDataFork(*bytes, size);
            HSetState(bytes, state);
        }
        DisposeHandle(bytes);
        target.CloseDataFork();
    } catch (...) {
        const SInt32 code = ErrorCodeOfCurrentException();
        // An exception whose code is 0 becomes ioErr, so that the caller cannot take the failure
        // for noErr.
        return static_cast<OSErr>(code != 0 ? code : ioErr);
    }
    return noErr;
}

}  // namespace

OSErr CAddressFile::MakeSpec(FSSpec& outSpec, ConstStr255Param name)
{
    Str255 fileName;
    if (name) pstr::Copy(fileName, name);
    else GetIndString(fileName, kStringListID, kFileNameIndex);
    // GetIndString gives an empty string when the list or item is missing, so this covers that
    // case as well as an empty name passed in.
    if (fileName[0] == 0) return resNotFound;
    // "::::" from the default folder is the user's data folder; it is made on first use.
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // Called for its creating effect and its error alone: vRefNum and dirID take no part in the
    // path below.
    OSErr err = FindFolder(kOnSystemDisk, kApplicationSupportFolderType, kCreateFolder, &vRefNum, &dirID);
    if (err != noErr) return err;
    Str255 path;
    pstr::Assign(path, "::::");
    pstr::Append(path, fileName);
    err = FSMakeFSSpec(0, 0, path, &outSpec);
    return err == fnfErr ? static_cast<OSErr>(noErr) : err;
}

SAddressLoadReport CAddressFile::Load(CAddressDoc& doc, const FSSpec& spec)
{
    if (!Exists(spec)) return {};
    try {
        LFileStream stream(spec);
        stream.OpenDataFork(fsRdPerm);
        SAddressLoadReport report = doc.LoadFromStream(stream);
        stream.CloseDataFork();
        return report;
    } catch (...) {
        // Records read before the failure stay in the document, so they are counted and the report
        // is marked truncated.
        SAddressLoadReport report;
        report.recordsLoaded = doc.GetRecordCount();
        report.truncated = true;
        return report;
    }
}

OSErr CAddressFile::Save(CAddressDoc& doc, const FSSpec& spec, bool keepOriginal)
{
    keepOriginal = keepOriginal || doc.LoadedFromDamagedFile();
    if (keepOriginal && Exists(spec)) {
        // A name holds 63 bytes. One of 61 bytes is cut to at most 59, and ".bak" brings it to 63
        // again.
        FSSpec backup = spec;
        // Room for the suffix, cut at a character boundary.
        backup.name[0] = static_cast<UInt8>(cp932::FitLength(pstr::View(backup.name), 63 - 4));
        pstr::Append(backup.name, std::string_view(".bak"), 63);
        const OSErr err = CopyDataFork(spec, backup);
        // Leaves before the original is opened for writing, so a failed backup costs no data.
        if (err != noErr) return err;
    }
    try {
        LFileStream stream(spec);
        if (!stream.SpecifierExists()) stream.CreateNewDataFile(kCreator, kFileType);
        stream.OpenDataFork(fsWrPerm);
        doc.Extract(-1);
        // Writing has to start at 0, because the marker's position after SaveToStream is taken as
        // the file's new length.
        stream.SetMarker(0, streamFrom_Start);
        doc.SaveToStream(stream);
        // A shorter address book leaves no old bytes behind.
        stream.SetLength(stream.GetMarker());
        stream.CloseDataFork();
    } catch (...) {
        const SInt32 code = ErrorCodeOfCurrentException();
        return static_cast<OSErr>(code != 0 ? code : ioErr);
    }
    // The original is kept once; later saves replace the file as usual.
    doc.ForgetDamagedLoad();
    // A file copied without its companion is the address file again by its type.
    files::RestoreFinderInfo(spec, kCreator, kFileType);
    return noErr;
}

OSErr CAddressFile::EnsureResourceFork(const FSSpec& spec)
{
    // Opening a resource file makes it current, so the caller's file is noted first and put back
    // on both ways out.
    const SInt16 saved = CurResFile();
    const SInt16 ref = FSpOpenResFile(&spec, fsRdPerm);
    if (ref != -1) {
        CloseResFile(ref);
        UseResFile(saved);
        return noErr;
    }
    FSpCreateResFile(&spec, kCreator, kFileType, smSystemScript);
    const OSErr err = ResError();
    UseResFile(saved);
    if (err == noErr) files::RestoreFinderInfo(spec, kCreator, kFileType);
    return err;
}
