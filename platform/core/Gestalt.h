#pragma once
#include "platform/core/MacTypes.h"

// Answers the feature queries as this platform: system 10.4, QuickTime 7, long row bytes,
// Appearance 1.1. Layers above may register answers of their own (the text services, say).
OSErr Gestalt(OSType selector, SInt32* response);
void SetGestaltValue(OSType selector, SInt32 value);
void RemoveGestaltValue(OSType selector);

inline constexpr OSType gestaltSystemVersion = 'sysv';
inline constexpr OSType gestaltQuickTimeVersion = 'qtim';
inline constexpr OSType gestaltQuickdrawFeatures = 'qdrw';
inline constexpr OSType gestaltAppearanceVersion = 'appr';
inline constexpr OSType gestaltAppearanceAttr = 'appr';
inline constexpr OSType gestaltTSMgrVersion = 'tsmv';
inline constexpr OSType gestaltTSMTEAttr = 'tmTE';
inline constexpr SInt32 gestaltHasDeepGWorlds = 1;
inline constexpr SInt32 gestaltHasDirectPixMaps = 2;
inline constexpr SInt32 gestaltHasColor = 0;
inline constexpr SInt32 gestaltQDHasLongRowBytes = 5;
