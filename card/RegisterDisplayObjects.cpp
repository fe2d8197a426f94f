#include "card/RegisterDisplayObjects.h"

#include "card/CDOAutoText.h"
#include "card/CDOPicture.h"
#include "card/CDOSender.h"
#include "card/CDispObjRegistrar.h"

void RegisterAllDisplayObjects()
{
    CDispObjRegistrar::registerCreator(typeid(CDOAutoText), &CDOAutoText::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOSender), &CDOSender::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOPicture), &CDOPicture::creator);
}

void UnregisterAllDisplayObjects() { CDispObjRegistrar::unregisterObjects(); }
