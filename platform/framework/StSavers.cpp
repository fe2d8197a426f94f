#include "platform/framework/StSavers.h"

#include "platform/qd/Fonts.h"

StTextState::StTextState()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr) return;
    mFont = GetPortTextFont(port);
    mSize = GetPortTextSize(port);
    mFace = GetPortTextFace(port);
    mMode = GetPortTextMode(port);
}

StTextState::~StTextState()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr) return;
    TextFont(mFont);
    TextSize(mSize);
    TextFace(mFace);
    TextMode(mMode);
}

void StTextState::Normalize()
{
    TextFont(GetSysFont());
    TextSize(12);
    TextFace(0);
    TextMode(1);
}
