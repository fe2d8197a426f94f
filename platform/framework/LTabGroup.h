#pragma once
// A commander that moves the target among its sub commanders on Tab (forward) and Shift-Tab
// (backward), passing over those that refuse the target and panes in a hidden or disabled view;
// each one that becomes the target is told with the tab-select command (201).

#include "platform/framework/LCommander.h"

class LStream;

class LTabGroup : public LCommander {
public:
    enum { class_ID = 'tabg' };

    LTabGroup();
    explicit LTabGroup(LStream* inStream);

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    virtual void RotateTarget(Boolean inBackward);

protected:
    void BeTarget() override;
};
