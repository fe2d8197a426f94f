#pragma once
class CDOClipRect;

// Draws a crop rectangle's frame in its owner's way.
class CDOClipRectHandler {
public:
    // marching: the ants' pass; inverting: the exclusive-or drag outline.
    virtual void OnDrawClip(CDOClipRect& inClip, bool inMarching, bool inInverting) = 0;

protected:
    ~CDOClipRectHandler() = default;
};
