#pragma once
// Drawing on demand; Invert draws the outline in the current pen (drag feedback).
class IDODraw {
public:
    virtual void Draw() = 0;
    virtual void Invert() = 0;

protected:
    ~IDODraw() = default;
};
