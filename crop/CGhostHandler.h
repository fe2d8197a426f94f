#pragma once
// Told when the ghosts of a started drag have been freed.
class CGhostHandler {
public:
    virtual void OnClearGhost() = 0;

protected:
    ~CGhostHandler() = default;
};
