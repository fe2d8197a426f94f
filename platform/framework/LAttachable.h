#pragma once
// A host of attachments: objects that see the host's messages first and may stop the host
// from acting on them.

#include <vector>

#include "platform/framework/FrameworkTypes.h"

class LAttachment;

class LAttachable {
public:
    LAttachable() = default;
    // A copy starts without attachments: they belong to the original.
    LAttachable(const LAttachable&) {}
    LAttachable& operator=(const LAttachable&) = delete;
    virtual ~LAttachable();

    // The host deletes owned attachments when it goes away.
    virtual void AddAttachment(LAttachment* inAttachment, LAttachment* inBefore = nullptr,
                               Boolean inOwnsAttachment = true);
    virtual void RemoveAttachment(LAttachment* inAttachment);
    void RemoveAllAttachments();  // deletes the owned ones

    // Gives every attachment the message; answers whether the host should go on and act.
    virtual Boolean ExecuteAttachments(MessageT inMessage, void* ioParam);

    SInt32 CountAttachments() const { return static_cast<SInt32>(mAttachments.size()); }
    LAttachment* GetAttachment(SInt32 inIndex) const;  // 0-based; null when out of range
    Boolean HasAttachment(const LAttachment* inAttachment) const;

    // The host that attachments read from a view resource go to.
    static LAttachable* GetDefaultAttachable() { return sDefaultAttachable; }
    static void SetDefaultAttachable(LAttachable* inAttachable) { sDefaultAttachable = inAttachable; }

private:
    friend class LAttachment;
    struct Entry {
        LAttachment* attachment;
        Boolean owned;
    };
    void ForgetAttachment(LAttachment* inAttachment);

    std::vector<Entry> mAttachments;
    static LAttachable* sDefaultAttachable;
};
