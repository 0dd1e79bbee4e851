// Exported entry point of librastron (placeholder until the decoder lands).
#include "rastron/rastron.h"

extern "C" void* RASTRON(const char*) { return nullptr; }
