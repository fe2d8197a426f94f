/*
 * Turns the bytes of a view resource into linked, finished objects: the parser yields a tree of
 * records, BuildList creates the objects depth first, and FinishTree runs over the complete tree.
 * Linking relies on the framework's default view, commander and attachable, which BuildList points
 * at an object while that object's sub-objects are built. A parallel tree of BuiltNode remembers
 * what was made, so that a failure at any of these steps can delete it again. The callers'
 * defaults are saved and restored around the work.
 */
#include "platform/framework/UReanimator.h"

#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/framework/LAttachable.h"
#include "platform/framework/LAttachment.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LView.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/ViewResourceFormat.h"
#include "platform/resources/Resources.h"

namespace {

// Mirrors the tree of records. SReanimated holds plain pointers, so dropping a node deletes
// nothing; that takes a call of Destroy.
struct BuiltNode {
    SReanimated object;
    std::vector<BuiltNode> subs;
};

// The defaults that sub-objects see, restored on every path.
class StReanimatorDefaults {
public:
    StReanimatorDefaults()
        : mView(LPane::GetDefaultView()),
          mCommander(LCommander::GetDefaultCommander()),
          mAttachable(LAttachable::GetDefaultAttachable())
    {
    }
    ~StReanimatorDefaults()
    {
        LPane::SetDefaultView(mView);
        LCommander::SetDefaultCommander(mCommander);
        LAttachable::SetDefaultAttachable(mAttachable);
    }
    StReanimatorDefaults(const StReanimatorDefaults&) = delete;
    StReanimatorDefaults& operator=(const StReanimatorDefaults&) = delete;

private:
    LView* mView;
    LCommander* mCommander;
    LAttachable* mAttachable;
};

SReanimated BuildOne(const vres::ObjectRecord& inRecord)
{
    // The cast is needed because the stream takes a non-const pointer. The data lies inside the
    // resource bytes, which must therefore stay alive until building ends.
    LDataStream stream(const_cast<UInt8*>(inRecord.data), static_cast<SInt32>(inRecord.dataLength));
    SReanimated made;
    // A user class that is not registered falls back to the record's plain class; only when that
    // is unknown too does the build fail.
    if (inRecord.userClassID != 0 && URegistrar::ClassIsRegistered(inRecord.userClassID))
        made = URegistrar::CreateObject(inRecord.userClassID, &stream);
    else
        made = URegistrar::CreateObject(inRecord.classID, &stream);
    if (made.object == nullptr) Throw_(err_UnknownClassID);
    // The host is the default attachable of this moment: the nearest enclosing object that is
    // attachable, or else the one set before the build began.
    if (made.attachment) {
        if (LAttachable* host = LAttachable::GetDefaultAttachable()) host->AddAttachment(made.attachment);
    }
    return made;
}

void BuildList(const std::vector<vres::ObjectRecord>& inRecords, std::vector<BuiltNode>& outNodes)
{
    for (const vres::ObjectRecord& rec : inRecords) {
        // The node is stored before its sub-objects are built, so that DestroyLoose can find it
        // when one of them throws.
        outNodes.push_back(BuiltNode{BuildOne(rec), {}});
        if (rec.subObjects.empty()) continue;
        // The reference stays valid because the recursion below appends to node.subs and not to
        // outNodes.
        BuiltNode& node = outNodes.back();
        // Lives for one pass of the loop, so the next sibling sees the same defaults as this
        // object did.
        StReanimatorDefaults saved;
        // Only the roles the object really has are replaced. Sub-objects of a commander that is no
        // view still see the enclosing view.
        if (node.object.view) LPane::SetDefaultView(node.object.view);
        if (node.object.commander) LCommander::SetDefaultCommander(node.object.commander);
        if (node.object.attachable) LAttachable::SetDefaultAttachable(node.object.attachable);
        BuildList(rec.subObjects, node.subs);
    }
}

// Works from the inside out, so a view's FinishCreate can count on its sub-panes being finished.
void FinishTree(std::vector<BuiltNode>& ioNodes)
{
    for (BuiltNode& node : ioNodes) {
        FinishTree(node.subs);
        if (node.object.pane) node.object.pane->FinishCreate();
    }
}

// An object that nothing else owns: not inside a view, not under a commander, not attached.
bool IsLoose(const SReanimated& inObject)
{
    if (inObject.pane && inObject.pane->GetSuperView()) return false;
    if (inObject.commander && inObject.commander->GetSuperCommander()) return false;
    if (inObject.attachment && inObject.attachment->GetOwnerHost()) return false;
    return true;
}

// Owned objects go with their owners: what is deleted here is every top-level object and every
// loose one below, inner ones first while their owners still stand.
void DestroyLoose(std::vector<BuiltNode>& ioNodes, bool inTopLevel)
{
    // Last built goes first. Owned objects below the top level are skipped, because their owner
    // deletes them and a Destroy here would be a second delete.
    for (auto it = ioNodes.rbegin(); it != ioNodes.rend(); ++it) {
        DestroyLoose(it->subs, false);
        if (inTopLevel || IsLoose(it->object)) it->object.Destroy();
    }
}

// A sub-object that went into no view, under no commander and onto no host: its record says
// it belongs nowhere.
bool HasLooseSubObject(const std::vector<BuiltNode>& inNodes)
{
    // The nodes of the outermost call are not tested themselves, since the caller's own object may
    // rightly have no owner yet.
    for (const BuiltNode& node : inNodes) {
        for (const BuiltNode& sub : node.subs)
            if (IsLoose(sub.object)) return true;
        if (HasLooseSubObject(node.subs)) return true;
    }
    return false;
}

}  // namespace

SReanimated UReanimator::ObjectsFromBytes(const UInt8* inBytes, UInt32 inLength)
{
    const std::vector<vres::ObjectRecord> records = vres::ParseViewResource(inBytes, inLength);
    std::vector<BuiltNode> built;
    try {
        // Declared inside the try block, so the defaults are already restored when the handler
        // starts to delete objects they may point at.
        StReanimatorDefaults saved;
        BuildList(records, built);
        // Only the first object is the caller's; anything else that belongs nowhere is damage.
        for (size_t i = 1; i < built.size(); ++i)
            if (IsLoose(built[i].object)) Throw_(err_BadViewData);
        if (HasLooseSubObject(built)) Throw_(err_BadViewData);
        // Comes after the ownership checks, so FinishCreate does not run on a tree that is about
        // to be refused.
        FinishTree(built);
    } catch (...) {
        DestroyLoose(built, true);
        throw;
    }
    // A well-formed resource without objects gives an empty result and no exception.
    if (built.empty()) return {};
    return built.front().object;
}

SReanimated UReanimator::ReadObjects(ResType inResType, ResIDT inResID)
{
    Handle h = GetResource(inResType, inResID);
    if (h == nullptr) Throw_(resNotFound);
    // Our own copy: building may load other resources and the original may move or go away.
    std::vector<UInt8> bytes(static_cast<size_t>(GetHandleSize(h)));
    // The copy must be complete before the release, which ends the handle's validity. An empty
    // resource goes on as zero bytes and fails in the parser.
    if (!bytes.empty()) BlockMoveData(*h, bytes.data(), static_cast<Size>(bytes.size()));
    ReleaseResource(h);
    return ObjectsFromBytes(bytes.data(), static_cast<UInt32>(bytes.size()));
}

LPane* UReanimator::CreatePane(ResIDT inPPobID, LView* inSuperView, LCommander* inSuperCommander)
{
    // The default attachable is saved but not replaced, so an outermost attachment goes to the
    // host the caller had set.
    StReanimatorDefaults saved;
    LPane::SetDefaultView(inSuperView);
    LCommander::SetDefaultCommander(inSuperCommander);
    SReanimated root = ReadObjects('PPob', inPPobID);
    if (root.object == nullptr) return nullptr;
    if (root.pane == nullptr) {
        // An object that already has an owner is left to it; only one that nobody holds is deleted
        // before the throw.
        if (IsLoose(root)) root.Destroy();
        Throw_(err_NilPointer);
    }
    return root.pane;
}

LView* UReanimator::CreateView(ResIDT inPPobID, LView* inSuperView, LCommander* inSuperCommander)
{
    // A pane that is not an LView is deleted by the template's cast, which then throws.
    return CreateView<LView>(inPPobID, inSuperView, inSuperCommander);
}

void UReanimator::LinkListenerToBroadcasters(LListener* inListener, LView* inView)
{
    if (inListener == nullptr || inView == nullptr) return;
    // The two casts are independent: a pane that is both broadcaster and view is linked and also
    // searched. inView itself is not linked.
    for (LPane* sub : inView->GetSubPanes()) {
        if (auto* broadcaster = dynamic_cast<LBroadcaster*>(sub)) broadcaster->AddListener(inListener);
        if (auto* view = dynamic_cast<LView*>(sub)) LinkListenerToBroadcasters(inListener, view);
    }
}
