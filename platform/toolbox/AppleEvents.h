#pragma once
// The Apple Event Manager for events the program sends itself: the required events from the
// launch (Open Documents for the files named on the command line), descriptors, lists and
// records, handler dispatch and coercion of file items to file specifications.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/Events.h"

using DescType = FourCharCode;
using AEKeyword = FourCharCode;
using AEEventClass = FourCharCode;
using AEEventID = FourCharCode;
using AEReturnID = SInt16;
using AETransactionID = SInt32;
using AESendMode = SInt32;
using AESendPriority = SInt16;

struct AEDescData;
using AEDataStorage = AEDescData*;

struct AEDesc {
    DescType descriptorType = 'null';
    AEDataStorage dataHandle = nullptr;
};
using AEDescList = AEDesc;
using AERecord = AEDesc;
using AEAddressDesc = AEDesc;
using AppleEvent = AEDesc;

enum : DescType {
    typeNull = 'null',
    typeWildCard = '****',
    typeAEList = 'list',
    typeAERecord = 'reco',
    typeAppleEvent = 'aevt',
    typeFSS = 'fss ',
    typeFSRef = 'fsrf',
    typeFileURL = 'furl',
    typeChar = 'TEXT',
    typeUTF8Text = 'utf8',
    typeSInt16 = 'shor',
    typeSInt32 = 'long',
    typeBoolean = 'bool',
    typeTrue = 'true',
    typeFalse = 'fals',
    typeType = 'type',
    typeEnumerated = 'enum',
    typeProcessSerialNumber = 'psn ',
    typeKernelProcessID = 'kpid',
};

enum : AEKeyword {
    keyDirectObject = '----',
    keyErrorNumber = 'errn',
    keyErrorString = 'errs',
    keyEventClassAttr = 'evcl',
    keyEventIDAttr = 'evid',
    keyMissedKeywordAttr = 'miss',
    keyAddressAttr = 'addr',
    keyReturnIDAttr = 'rtid',
};

enum : AEEventClass { kCoreEventClass = 'aevt' };
enum : AEEventID {
    kAEOpenApplication = 'oapp',
    kAEReopenApplication = 'rapp',
    kAEOpenDocuments = 'odoc',
    kAEPrintDocuments = 'pdoc',
    kAEQuitApplication = 'quit',
    kAEAnswer = 'ansr',
};

enum : AEReturnID { kAutoGenerateReturnID = -1 };
enum : AETransactionID { kAnyTransactionID = 0 };
enum : AESendMode { kAENoReply = 0x00000001, kAEQueueReply = 0x00000002, kAEWaitReply = 0x00000003 };
enum : AESendPriority { kAENormalPriority = 0 };

enum : OSErr {
    errAEParamMissed = -1715,
    errAEUnknownSendMode = -1729,
    errAEIllegalIndex = -1719,
    errAEBadListItem = -1705,
    errAENotAEDesc = -1704,
};

using AEEventHandlerProcPtr = OSErr (*)(const AppleEvent* theAppleEvent, AppleEvent* reply, RefCon handlerRefcon);
using AEEventHandlerUPP = AEEventHandlerProcPtr;
inline AEEventHandlerUPP NewAEEventHandlerUPP(AEEventHandlerProcPtr p) { return p; }
inline void DisposeAEEventHandlerUPP(AEEventHandlerUPP) {}

OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);
OSErr AEDisposeDesc(AEDesc* theAEDesc);
OSErr AEDuplicateDesc(const AEDesc* theAEDesc, AEDesc* result);
Size AEGetDescDataSize(const AEDesc* theAEDesc);
OSErr AEGetDescData(const AEDesc* theAEDesc, void* dataPtr, Size maximumSize);
OSErr AECoerceDesc(const AEDesc* theAEDesc, DescType toType, AEDesc* result);
OSErr AECoercePtr(DescType typeCode, const void* dataPtr, Size dataSize, DescType toType, AEDesc* result);

OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* resultList);
OSErr AECountItems(const AEDescList* theAEDescList, SInt32* theCount);
OSErr AEPutPtr(AEDescList* theAEDescList, SInt32 index, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutDesc(AEDescList* theAEDescList, SInt32 index, const AEDesc* theAEDesc);
OSErr AEGetNthPtr(const AEDescList* theAEDescList, SInt32 index, DescType desiredType, AEKeyword* theAEKeyword,
                  DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetNthDesc(const AEDescList* theAEDescList, SInt32 index, DescType desiredType, AEKeyword* theAEKeyword,
                   AEDesc* result);

OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                    Size dataSize);
OSErr AEPutParamDesc(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, const AEDesc* theAEDesc);
OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
                    DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetParamDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
                     AEDesc* result);
OSErr AEGetAttributePtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
                        DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);

OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);
// Events go to this program: they wait as high-level events until WaitNextEvent hands them out.
OSErr AESend(const AppleEvent* theAppleEvent, AppleEvent* reply, AESendMode sendMode,
             AESendPriority sendPriority, SInt32 timeOutInTicks, void* idleProc, void* filterProc);
// Dispatches the high-level event to its installed handler; errAEEventNotHandled without one.
OSErr AEProcessAppleEvent(const EventRecord* theEventRecord);

OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                            RefCon handlerRefcon, Boolean isSysHandler);
OSErr AERemoveEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                           Boolean isSysHandler);
OSErr AEGetEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP* handler,
                        RefCon* handlerRefcon, Boolean isSysHandler);

namespace ae {

// Queues the launch event: Open Documents with the given POSIX paths, or Open Application when
// there are none.
void PostLaunchEvents(const std::vector<std::string>& paths);
// A file URL descriptor for a POSIX path, as the launch events carry their files.
OSErr CreateFileDesc(const std::string& path, AEDesc* result);
// The POSIX path of a file descriptor ('furl' or UTF-8 path text).
bool PathFromDesc(const AEDesc& desc, std::string* path);

// How a path becomes a file specification (typeFSS: an FSSpec; typeFSRef: an FSRef), as the
// bytes of the record; the File Manager's by default, replaceable for tests.
using FileSpecMaker = std::function<OSErr(const std::string& path, DescType toType, std::string* out)>;
void SetFileSpecMaker(FileSpecMaker maker);
OSErr DefaultFileSpec(const std::string& path, DescType toType, std::string* out);

// Whether a Quit Application event waits in the queue (the window's close or a played script's
// end): loops that hold the program, such as an open menu, end for it.
bool QuitPending();

// Drops queued events and handlers, for tests.
void Reset();

}  // namespace ae
