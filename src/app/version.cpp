// Documented in version.h
#include "app/version.h"

const char* PellixVersion() { return "0.1.0"; }
