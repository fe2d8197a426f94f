#include "card/RegisterDisplayObjects.h"

#include "card/CDOAutoText.h"
#include "card/CDOSender.h"
#include "card/CDispObjRegistrar.h"

void RegisterAllDisplayObjects()
{
    CDispObjRegistrar::registerCreator(typeid(CDOAutoText), &CDOAutoText::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOSender), &CDOSender::creator);
}

void UnregisterAllDisplayObjects() { CDispObjRegistrar::unregisterObjects(); }
