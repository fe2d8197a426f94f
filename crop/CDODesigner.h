#pragma once
// Designers of the crop editor: one per kind of draw object, asked for handles and feedback.

class CDODesigner {
public:
    CDODesigner() = default;
    virtual ~CDODesigner() = default;
    CDODesigner(const CDODesigner&) = delete;
    CDODesigner& operator=(const CDODesigner&) = delete;
};
