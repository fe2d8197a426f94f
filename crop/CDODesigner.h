#pragma once
// Designers decide, per kind of draw object, which handles it gets and which ghost drags it.

class CDrawObject;
class CGhostList;
class LCommander;

class CDODesigner {
public:
    CDODesigner() = default;
    virtual ~CDODesigner() = default;
    CDODesigner(const CDODesigner&) = delete;
    CDODesigner& operator=(const CDODesigner&) = delete;

    virtual bool GetObjectType(const unsigned char*) { return false; }
    virtual bool EditObject(CDrawObject&, LCommander*, unsigned char&) { return false; }
    // Puts the object's handles on its site; true when this designer claims the object.
    virtual bool MakePivot(CDrawObject&) { return false; }
    // Adds the ghost of the type to the list; true when claimed.
    virtual bool MakeGhost(CDrawObject&, CGhostList&, long) { return false; }
};
