// Version of the Qt run-time the program was started with, for the About box.
#include <QtGlobal>

const char* QtRuntimeVersion() { return qVersion(); }
