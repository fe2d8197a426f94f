#pragma once
// Stack-scoped guards that give a resource back on every path. None of them throws.

#include "platform/files/Files.h"
#include "platform/qd/QuickDraw.h"

class LBroadcaster;

// Keeps a broadcaster silent for a block (around a programmatic change of a control), then lets
// it broadcast again only if it was broadcasting before.
class CBroadcastingStopper {
public:
    explicit CBroadcastingStopper(LBroadcaster* broadcaster);
    ~CBroadcastingStopper() { StartBroadcasting(); }
    CBroadcastingStopper(const CBroadcastingStopper&) = delete;
    CBroadcastingStopper& operator=(const CBroadcastingStopper&) = delete;

    void StopBroadcasting();
    void StartBroadcasting();

private:
    LBroadcaster* mBroadcaster;
    bool mWasBroadcasting = false;
};

// Deletes a file when it goes; a failure (the file is already gone) is ignored.
class CFileDeleter {
public:
    explicit CFileDeleter(const FSSpec& file) : mFile(file) {}
    ~CFileDeleter() { FSpDelete(&mFile); }
    CFileDeleter(const CFileDeleter&) = delete;
    CFileDeleter& operator=(const CFileDeleter&) = delete;

private:
    FSSpec mFile;
};

// Remembers the current port and device and makes them current again; restoring also tells
// the views that none is focused any more.
class CCurGWorld {
public:
    CCurGWorld() { Save(); }
    ~CCurGWorld() { Restore(); }
    CCurGWorld(const CCurGWorld&) = delete;
    CCurGWorld& operator=(const CCurGWorld&) = delete;

    void Save();
    void Restore();

private:
    CGrafPtr mPort = nullptr;
    GDHandle mDevice = nullptr;
};

// The addressing mode around the mask builders: always 32-bit, so it changes nothing.
class CMMUMode {
public:
    CMMUMode() = default;
    ~CMMUMode() { mMode = 1; }
    CMMUMode(const CMMUMode&) = delete;
    CMMUMode& operator=(const CMMUMode&) = delete;

private:
    [[maybe_unused]] unsigned char mMode = 1;
};
