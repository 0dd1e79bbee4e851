// The program's version ("0.1.0"), as pellix --version, pellix-tool --version
// and the package show it; one number for the whole project.
#pragma once

const char* PellixVersion();
