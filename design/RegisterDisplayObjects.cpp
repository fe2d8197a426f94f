/*
 * Gives CDispObjRegistrar a creator function for each display-object class, keyed by the class's
 * type, and clears the registrations again. Both functions act on the registrar's shared state, so
 * registration has to come before any lookup of a creator.
 */
#include "design/RegisterDisplayObjects.h"

#include "addressee/CDOAddress.h"
#include "card/CDOAutoText.h"
#include "addressee/CDOCompany.h"
#include "addressee/CDOEmail.h"
#include "addressee/CDOFax.h"
#include "addressee/CDOName.h"
#include "addressee/CDOPosition.h"
#include "addressee/CDOSection.h"
#include "addressee/CDOTel.h"
#include "addressee/CDOZipCode7.h"
#include "card/CDOPicture.h"
#include "card/CDOSender.h"
#include "card/CDispObjRegistrar.h"

void RegisterAllDisplayObjects()
{
    // Each line pairs a class with its own creator; a new display-object class needs a line here
    // too.
    CDispObjRegistrar::registerCreator(typeid(CDOAutoText), &CDOAutoText::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOSender), &CDOSender::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOPicture), &CDOPicture::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOAddress), &CDOAddress::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOCompany), &CDOCompany::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOPosition), &CDOPosition::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOSection), &CDOSection::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOName), &CDOName::creator);
    // The key is the exact type, so CDOZipCode and CDOZipCode7 need separate entries.
    CDispObjRegistrar::registerCreator(typeid(CDOZipCode), &CDOZipCode::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOZipCode7), &CDOZipCode7::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOEmail), &CDOEmail::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOTel), &CDOTel::creator);
    CDispObjRegistrar::registerCreator(typeid(CDOFax), &CDOFax::creator);
}

// Names no classes, so it needs no change when the list above grows.
void UnregisterAllDisplayObjects() { CDispObjRegistrar::unregisterObjects(); }
