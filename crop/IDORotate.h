#pragma once
// Turning by whole degrees.
class IDORotate {
public:
    virtual long GetAngle() = 0;
    virtual void SetAngle(long inDegrees) = 0;

protected:
    ~IDORotate() = default;
};
