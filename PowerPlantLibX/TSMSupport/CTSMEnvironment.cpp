/*
 * Probes the system for text services, records the result as feature bits and then creates the
 * documents that depend on them. The bits must be set first, because the fallback document's
 * creation tests HasTSM. Finalize ends the documents in reverse order.
 */
#include "PowerPlantLibX/TSMSupport/CTSMEnvironment.h"

#include "PowerPlantLibX/TSMSupport/CTSMDummyDoc.h"
#include "PowerPlantLibX/TSMSupport/CTSMTEDoc.h"
#include "platform/core/Gestalt.h"
#include "platform/text/Script.h"

bool CTSMEnvironment::sInitialized = false;
UInt32 CTSMEnvironment::sFeatures = 0;
TSMDocumentID CTSMDummyDoc::sTSMDocID = nullptr;

void CTSMEnvironment::Initialize(LAttachable*)
{
    if (sInitialized) return;
    sFeatures = 0;
    SInt32 version = 0;
    // Without text services sInitialized stays false, so Finalize does nothing and a later call
    // probes again.
    if (Gestalt(gestaltTSMgrVersion, &version) != noErr || version <= 0) return;
    SetFeature(kFeatureTSM, true);
    SInt32 attributes = 0;
    // The Gestalt constant is a bit number, hence the shift.
    if (Gestalt(gestaltTSMTEAttr, &attributes) == noErr && (attributes & (1 << gestaltTSMTEPresent)) != 0)
        SetFeature(kFeatureTSMTE, true);
    sInitialized = true;
    CTSMDummyDoc::Initialize();
    if (HasTSMTE()) CTSMTEDoc::CreateCommonTEDocument();
}

void CTSMEnvironment::Finalize()
{
    if (!sInitialized) return;
    if (HasTSMTE()) CTSMTEDoc::DestroyCommonTEDocument();
    CTSMDummyDoc::Finalize();
    sInitialized = false;
}

void CTSMEnvironment::SetFeature(UInt32 inMask, bool inOn)
{
    if (inOn) sFeatures |= inMask;
    else sFeatures &= ~inMask;
}

void CTSMDummyDoc::Initialize()
{
    if (sTSMDocID != nullptr || !CTSMEnvironment::HasTSM()) return;
    KeyScript(smJapanese);
    const OSType type = kTextService;
    TSMDocumentID doc = nullptr;
    // On failure the ID stays null, which turns Activate and Finalize into no-ops.
    if (NewTSMDocument(1, &type, &doc, 0) != noErr) return;
    sTSMDocID = doc;
    UseInputWindow(doc, true);
    ActivateTSMDocument(doc);
}

void CTSMDummyDoc::Activate()
{
    if (CTSMEnvironment::HasTSM() && sTSMDocID != nullptr) ActivateTSMDocument(sTSMDocID);
}

void CTSMDummyDoc::Finalize()
{
    if (sTSMDocID == nullptr) return;
    FixTSMDocument(sTSMDocID);
    DeactivateTSMDocument(sTSMDocID);
    DeleteTSMDocument(sTSMDocID);
    sTSMDocID = nullptr;
}
