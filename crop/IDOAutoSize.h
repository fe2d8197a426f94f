#pragma once
// Objects that size themselves to their content; none does so far, the resize feedback asks.
class IDOAutoSize {
public:
    virtual void AdjustAutoSize() = 0;
    virtual void SetAutoSize(bool inAutoSize) = 0;

protected:
    ~IDOAutoSize() = default;
};
