// Documented in version.h
#include "app/version.h"

// The build gives the project's version (the root CMakeLists.txt), so the
// program, pellix-tool and the package all show one number.
#ifndef PELLIX_VERSION
#error "PELLIX_VERSION is defined by the build (CMakeLists.txt)"
#endif

const char* PellixVersion() {
    return PELLIX_VERSION;
}

// Documented in version.h
std::string VersionText(std::string_view program) {
    return std::string(program) + " " + PellixVersion() + "\nCopyright 2026 The Pellix developers\n" +
           kPellixLicence + "\n";
}
