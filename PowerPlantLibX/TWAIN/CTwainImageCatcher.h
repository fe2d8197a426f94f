#pragma once
// What receives a scan: the transfer itself, then word that it ended, that every image was
// taken, or that the scanner closed.

class CTwainSource;

class CTwainImageCatcher {
public:
    virtual ~CTwainImageCatcher() = default;
    virtual void DoTransfer(CTwainSource& inSource) = 0;
    virtual void FinishTransfer() {}
    virtual void FinishTransferAll() {}
    virtual void TwainClosed() {}
};
