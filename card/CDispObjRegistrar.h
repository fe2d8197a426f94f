#pragma once
// The display-object stream: all objects of a site as one self-describing block, each entry
// named by its class, and the registry that turns class names back into objects.

#include <typeinfo>

#include "platform/core/MacTypes.h"

class CDisplayObject;
class LStream;
class LView;

using DisplayObjectCreator = CDisplayObject& (*)(LStream* inStream, SInt16 inVersion);

class CDispObjRegistrar {
public:
    // "Obrenvik Display Objects", 0x1A, 0x00.
    static constexpr UInt8 FormatID[26] = {'O', 'b', 'r', 'e', 'n', 'v', 'i', 'k', ' ', 'D', 'i', 's', 'p',
                                           'l', 'a', 'y', ' ', 'O', 'b', 'j', 'e', 'c', 't', 's', 0x1A, 0x00};
    static constexpr SInt16 kVersion = 1;
    static constexpr SInt32 kMaxClassName = 255;

    // 'asrt' for a null creator. The name is the class's (type_info name, digits stripped).
    static void registerCreator(const std::type_info& inType, DisplayObjectCreator inCreator);
    static void registerCreator(const char* inName, DisplayObjectCreator inCreator);
    static void unregisterObjects();
    static DisplayObjectCreator searchCreator(const char* inName);
    // A new object of the class by its default constructor; 'asrt' when none is registered.
    static CDisplayObject& createObject(const char* inName);

    static void writeObjects(LView& inView, LStream& s, Boolean inSelectedOnly);
    // Every object of the stream goes into the view, selected. A stream that cannot be read
    // whole is refused ('asrt' or the stream's read error) and leaves the view as it was.
    static void readObjects(LView& inView, LStream& s, Boolean inRefresh);

    // While an entry is being read: the offset where it ends, so a record's optional fields
    // are read only from its own bytes. Otherwise the stream's length.
    static SInt32 entryEnd(const LStream& s);
};
