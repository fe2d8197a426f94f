#pragma once
// A stream over one resource of a file's resource fork: reading it, or writing it back when the
// stream goes (the fork is closed then, which writes the changed resource).

#include "platform/files/Files.h"
#include "platform/framework/LFile.h"
#include "platform/framework/LHandleStream.h"

class ResourceStream : public LHandleStream {
public:
    // inID 0 chooses a new ID of at least 128. A resource that is not there is an error unless
    // inCreate is set, which adds it (from inInitial, or empty); inInitial is taken over.
    ResourceStream(const FSSpec& inFile, ResType inType, ResIDT inID, Handle inInitial, Boolean inCreate);
    ~ResourceStream() override;

    void SetLength(SInt32 inLength) override;
    ExceptionCode PutBytes(const void* inBuffer, SInt32& ioByteCount) override;

    ResIDT GetID() const { return mID; }

private:
    Boolean isResource() const;

    LFile mFile;
    ResType mType;
    ResIDT mID;
};
