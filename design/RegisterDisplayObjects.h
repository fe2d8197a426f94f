#pragma once
// The display-object classes the stream knows, registered at start-up and dropped at the end.

void RegisterAllDisplayObjects();
void UnregisterAllDisplayObjects();
