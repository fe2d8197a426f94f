// A stand-in for the inkjet driver's library, for tests only. Built three ways: whole, without
// the two optional paper-list entries, and without one required entry.

extern "C" {
#define QM_ENTRY(name, value) __attribute__((visibility("default"))) int name() { return value; }
QM_ENTRY(ORIJ_BuildDataBase, 4242)
QM_ENTRY(ORIJ_GetPrintSession, 2)
QM_ENTRY(ORIJ_GetPageFormat, 3)
QM_ENTRY(ORIJ_CreatePrinterList, 4)
QM_ENTRY(ORIJ_DeletePrinterList, 5)
QM_ENTRY(ORIJ_ValidatePrinterList, 6)
QM_ENTRY(ORIJ_GetCurrentPrinter, 7)
QM_ENTRY(ORIJ_SetCurrentPrinter, 8)
QM_ENTRY(ORIJ_CreateMediaList, 9)
QM_ENTRY(ORIJ_DeleteMediaList, 10)
#ifndef QM_WITHOUT_PAPER_LIST
QM_ENTRY(ORIJ_CreatePaperList, 11)
QM_ENTRY(ORIJ_DeletePaperList, 12)
#endif
QM_ENTRY(ORIJ_GetPrintSettings, 13)
QM_ENTRY(ORIJ_ValidateDataBase, 14)
QM_ENTRY(ORIJ_CloseDataBase, 15)
QM_ENTRY(ORIJ_NewCollection, 16)
QM_ENTRY(ORIJ_DisposeCollection, 17)
QM_ENTRY(ORIJ_GetCollection, 18)
QM_ENTRY(ORIJ_SetCollection, 19)
QM_ENTRY(ORIJ_GetRangeCollection, 20)
#ifndef QM_WITHOUT_COMMAND_LEVEL
QM_ENTRY(ORIJ_GetCommandLevel, 21)
#endif
QM_ENTRY(ORIJ_RetrieveDataAsShort, 22)
QM_ENTRY(ORIJ_RetrieveDataAsShortArray, 23)
QM_ENTRY(ORIJ_SaveDataAsShort, 24)
QM_ENTRY(ORIJ_RetrieveArraySize, 25)
}
