#pragma once
// Registers the framework's own classes under their class IDs (docs/view-resources.md).

void RegisterFrameworkClasses();
// The themed controls.
void RegisterAppearanceClasses();
