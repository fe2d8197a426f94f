#pragma once
// The program's own classes under the class IDs its view resources name. The last
// registration of an ID wins.

void RegisterAllCustomClasses();
