/*
 * Keeps a host's attachments in order, passes messages to them and looks after their lifetime.
 * Membership is recorded on both sides, as an entry in the list here and as the owner pointer in
 * the attachment, so adding and removing change the two together. An attachment sits in one host
 * at a time. The owned flag of an entry counts only when the host clears its whole list.
 */
#include "platform/framework/LAttachable.h"

#include <algorithm>

#include "platform/framework/LAttachment.h"

LAttachable* LAttachable::sDefaultAttachable = nullptr;

LAttachable::~LAttachable()
{
    RemoveAllAttachments();
    if (sDefaultAttachable == this) sDefaultAttachable = nullptr;
}

void LAttachable::AddAttachment(LAttachment* inAttachment, LAttachment* inBefore, Boolean inOwnsAttachment)
{
    if (inAttachment == nullptr) return;
    // A former host must let go first, or two lists would hold the same attachment. Adding again
    // to the same host just moves the entry and takes the new owned flag.
    if (LAttachable* old = inAttachment->GetOwnerHost(); old && old != this) old->RemoveAttachment(inAttachment);
    ForgetAttachment(inAttachment);
    // The search comes after the old entry is erased, since erasing would invalidate the iterator.
    // An inBefore that is not in the list gives end, so the attachment goes last.
    auto where = std::find_if(mAttachments.begin(), mAttachments.end(),
                              [&](const Entry& e) { return e.attachment == inBefore; });
    if (inBefore == nullptr) where = mAttachments.end();
    mAttachments.insert(where, Entry{inAttachment, inOwnsAttachment});
    inAttachment->SetOwnerHost(this);
}

void LAttachable::ForgetAttachment(LAttachment* inAttachment)
{
    std::erase_if(mAttachments, [&](const Entry& e) { return e.attachment == inAttachment; });
}

void LAttachable::RemoveAttachment(LAttachment* inAttachment)
{
    // Only a member has its owner pointer cleared, so an attachment of another host is left alone.
    // Nothing is deleted here, not even an owned attachment.
    if (!HasAttachment(inAttachment)) return;
    ForgetAttachment(inAttachment);
    inAttachment->SetOwnerHost(nullptr);
}

void LAttachable::RemoveAllAttachments()
{
    while (!mAttachments.empty()) {
        const Entry e = mAttachments.back();
        mAttachments.pop_back();
        // The owner is cleared before the delete, so the attachment's destructor does not call
        // back into this list.
        e.attachment->SetOwnerHost(nullptr);
        if (e.owned) delete e.attachment;
    }
}

Boolean LAttachable::HasAttachment(const LAttachment* inAttachment) const
{
    return std::any_of(mAttachments.begin(), mAttachments.end(),
                       [&](const Entry& e) { return e.attachment == inAttachment; });
}

LAttachment* LAttachable::GetAttachment(SInt32 inIndex) const
{
    if (inIndex < 0 || inIndex >= CountAttachments()) return nullptr;
    return mAttachments[static_cast<size_t>(inIndex)].attachment;
}

Boolean LAttachable::ExecuteAttachments(MessageT inMessage, void* ioParam)
{
    // An attachment may remove others (or itself) while it runs: walk a copy and skip the gone.
    bool executeHost = true;
    std::vector<LAttachment*> snapshot;
    snapshot.reserve(mAttachments.size());
    for (const Entry& e : mAttachments) snapshot.push_back(e.attachment);
    for (LAttachment* a : snapshot) {
        if (!HasAttachment(a)) continue;
        // A refusal does not end the walk: results of true, false, true reach all three
        // attachments and answer false.
        if (!a->Execute(inMessage, ioParam)) executeHost = false;
    }
    return executeHost;
}
