#pragma once
// Registers the framework's text classes: 'edit', 'etxt' and 'txtv'.

void RegisterTextClasses();
