#pragma once
// The typing action of the text edit view (styled text).

#include "PowerPlantLibX/Actions/TDoubleByteTypingAction.h"
#include "platform/framework/LTETypingAction.h"

class CTEViewTypingAction : public TDoubleByteTypingAction<LTEViewTypingAction> {
public:
    using TDoubleByteTypingAction<LTEViewTypingAction>::TDoubleByteTypingAction;
};
