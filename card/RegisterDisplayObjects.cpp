/*
 * Fills the registrar's table that ties each display object class, keyed by its typeid, to the
 * static function that creates it, and empties the table again.
 */
#include "card/RegisterDisplayObjects.h"

#include "card/CDOAddress.h"
#include "card/CDOAutoText.h"
#include "card/CDOCompany.h"
#include "card/CDOEmail.h"
#include "card/CDOFax.h"
#include "card/CDOName.h"
#include "card/CDOPosition.h"
#include "card/CDOSection.h"
#include "card/CDOTel.h"
#include "card/CDOZipCode7.h"
#include "card/CDOPicture.h"
#include "card/CDOSender.h"
#include "card/CDispObjRegistrar.h"

// Only function addresses are handed over; no display object is made here. A new display object
// class needs its own line here and a static creator of the same signature.
void RegisterAllDisplayObjects()
{
    CDispObjRegistrar::registerCreator(typeid(CDOAutoText), &CDOAutoText::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOSender), &CDOSender::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOPicture), &CDOPicture::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOAddress), &CDOAddress::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOCompany), &CDOCompany::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOPosition), &CDOPosition::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOSection), &CDOSection::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOName), &CDOName::creator);
    // CDOZipCode has no include of its own here; its declaration arrives through one of the other
    // headers.
    CDispObjRegistrar::registerCreator(typeid(CDOZipCode), &CDOZipCode::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOZipCode7), &CDOZipCode7::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOEmail), &CDOEmail::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOTel), &CDOTel::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOFax), &CDOFax::creator);
}

// Takes no list of classes, so it needs no change when one is added above.
void UnregisterAllDisplayObjects() { CDispObjRegistrar::unregisterObjects(); }
