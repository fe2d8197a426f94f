/*
 * Keeps one table from class ID to creator function for the whole program; CreateObject looks the
 * ID up and hands the stream to the creator it finds.
 */
#include "platform/framework/URegistrar.h"

#include <unordered_map>

namespace {
std::unordered_map<ClassIDT, ClassCreatorFunc>& ClassTable()
{
    // Built on first use, so registering is possible even while other static objects are being
    // initialised.
    static std::unordered_map<ClassIDT, ClassCreatorFunc> table;
    return table;
}
}  // namespace

void URegistrar::RegisterClass(ClassIDT inClassID, ClassCreatorFunc inCreator)
{
    // A null creator removes the entry, so CreateObject can call what it finds without a test.
    if (inCreator == nullptr) ClassTable().erase(inClassID);
    else ClassTable()[inClassID] = inCreator;
}

void URegistrar::UnregisterClass(ClassIDT inClassID) { ClassTable().erase(inClassID); }

Boolean URegistrar::ClassIsRegistered(ClassIDT inClassID) { return ClassTable().contains(inClassID); }

SReanimated URegistrar::CreateObject(ClassIDT inClassID, LStream* inStream)
{
    auto it = ClassTable().find(inClassID);
    if (it == ClassTable().end()) return {};
    return it->second(inStream);
}

void URegistrar::DisposeClassTable() { ClassTable().clear(); }
