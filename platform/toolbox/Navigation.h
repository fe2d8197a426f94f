#pragma once
// Open and save file dialogs drawn on the screen: a folder pop-up, the folder's list (folders
// first, files filtered by type or by the caller's filter), a name field for saving, and Cancel
// and Open/Save buttons. Mouse and keys work alike: arrows move in the list, Return opens a
// folder or confirms, Escape cancels, Ctrl+Up goes to the enclosing folder, typing fills the name.
// Names are shown in Japanese as the files carry them.

#include "platform/files/Files.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Windows.h"

using NavDialogOptionFlags = UInt32;
using NavFilterModes = SInt16;
using NavEventCallbackMessage = SInt32;

enum : NavDialogOptionFlags {
    kNavDefaultNavDlogOptions = 0x000000E4,
    kNavNoTypePopup = 0x00000001,
    kNavDontAutoTranslate = 0x00000002,
    kNavDontAddTranslateItems = 0x00000004,
    kNavAllFilesInPopup = 0x00000010,
    kNavAllowStationery = 0x00000020,
    kNavAllowPreviews = 0x00000040,
    kNavAllowMultipleFiles = 0x00000080,
    kNavAllowInvisibleFiles = 0x00000100,
    kNavDontResolveAliases = 0x00000200,
    kNavSelectDefaultLocation = 0x00000400,
    kNavSelectAllReadableItem = 0x00000800,
};

enum : OSErr { kNavNotInitializedErr = -5694 };

struct NavDialogOptions {
    UInt16 version = 0;
    NavDialogOptionFlags dialogOptionFlags = kNavDefaultNavDlogOptions;
    Point location{-1, -1};
    Str255 clientName{};
    Str255 windowTitle{};
    Str255 actionButtonLabel{};
    Str255 cancelButtonLabel{};
    Str255 savedFileName{};
    Str255 message{};
    UInt32 preferenceKey = 0;
    Handle popupExtension = nullptr;
};

struct NavReplyRecord {
    UInt16 version = 0;
    Boolean validRecord = false;
    Boolean replacing = false;
    Boolean isStationery = false;
    Boolean translationNeeded = false;
    AEDescList selection{};  // typeFSS items: the chosen files, or the file to save
    ScriptCode keyScript = 1;
};

struct NavTypeList {
    OSType componentSignature = 0;
    SInt16 reserved = 0;
    SInt16 osTypeCount = 0;
    OSType osType[1];
};
using NavTypeListPtr = NavTypeList*;
using NavTypeListHandle = NavTypeList**;

struct NavFileOrFolderInfo {
    UInt16 version = 0;
    Boolean isFolder = false;
    Boolean visible = true;
    OSType fileType = 0;
    OSType fileCreator = 0;
};

enum : NavFilterModes { kNavFilteringBrowserList = 0 };

// Answers whether the item (a typeFSS descriptor) is shown.
using NavObjectFilterProcPtr = Boolean (*)(AEDesc* theItem, void* info, void* callBackUD, NavFilterModes filterMode);
using NavObjectFilterUPP = NavObjectFilterProcPtr;
inline NavObjectFilterUPP NewNavObjectFilterUPP(NavObjectFilterProcPtr p) { return p; }
inline void DisposeNavObjectFilterUPP(NavObjectFilterUPP) {}
// Gets the events of other windows while the dialog runs (update events, so they can redraw).
using NavEventProcPtr = void (*)(NavEventCallbackMessage callBackSelector, void* callBackParms, void* callBackUD);
using NavEventUPP = NavEventProcPtr;
inline NavEventUPP NewNavEventUPP(NavEventProcPtr p) { return p; }
inline void DisposeNavEventUPP(NavEventUPP) {}
enum : NavEventCallbackMessage { kNavCBEvent = 0 };
struct NavCBRec {
    UInt16 version = 0;
    void* context = nullptr;
    WindowPtr window = nullptr;
    Rect customRect{};
    Rect previewRect{};
    EventRecord* event = nullptr;  // for kNavCBEvent
};

OSErr NavLoad();
OSErr NavUnload();
Boolean NavServicesAvailable();
OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions);
// userCanceledErr when the user cancels.
OSErr NavGetFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc,
                 void* previewProc, NavObjectFilterUPP filterProc, NavTypeListHandle typeList, void* callBackUD);
OSErr NavChooseFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions,
                    NavEventUPP eventProc, void* previewProc, NavObjectFilterUPP filterProc,
                    NavTypeListHandle typeList, void* callBackUD);
// The reply's selection holds the file to write (it may not exist yet); `replacing` says it does
// and the user agreed to replace it.
OSErr NavPutFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc,
                 OSType fileType, OSType fileCreator, void* callBackUD);
OSErr NavCompleteSave(NavReplyRecord* reply, UInt16 howToTranslate);
OSErr NavDisposeReply(NavReplyRecord* reply);

namespace nav {
// The type a file is taken to have: its recorded type, else one from its name's extension (the
// program's document types first, ApplicationFacts.h).
OSType FileTypeOf(const std::string& path);
// The folder the dialogs start in when the caller gives none (the last one used).
void SetStartFolder(const std::string& path);
}  // namespace nav
