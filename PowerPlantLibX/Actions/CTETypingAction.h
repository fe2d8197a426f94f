#pragma once
// The typing action of the edit fields and the edit text control.

#include "PowerPlantLibX/Actions/TDoubleByteTypingAction.h"
#include "platform/framework/LTETypingAction.h"

class CTETypingAction : public TDoubleByteTypingAction<LTETypingAction> {
public:
    using TDoubleByteTypingAction<LTETypingAction>::TDoubleByteTypingAction;
};
