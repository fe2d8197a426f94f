#pragma once
// Objects shown on the screen only.
class IDODontPrint {
public:
    virtual bool GetDontPrint() = 0;
    virtual void SetDontPrint(bool inDontPrint) = 0;

protected:
    ~IDODontPrint() = default;
};
