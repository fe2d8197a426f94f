#pragma once
// One offscreen image shared by its holders; the last one to let go deletes it.

#include "platform/framework/LGWorld.h"
#include "platform/framework/LSharable.h"
#include "platform/framework/StSavers.h"

class CSharedGWorld : public LSharable {
public:
    explicit CSharedGWorld(LGWorld* inWorld) : mWorld(inWorld) {}
    CSharedGWorld(const CSharedGWorld&) = delete;
    CSharedGWorld& operator=(const CSharedGWorld&) = delete;

    LGWorld* GetWorld() const { return mWorld.Get(); }

private:
    StDeleter<LGWorld> mWorld;
};
