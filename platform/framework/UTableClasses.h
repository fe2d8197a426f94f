#pragma once
// Registers the table classes under their class IDs (docs/view-resources.md).

void RegisterTableClasses();
