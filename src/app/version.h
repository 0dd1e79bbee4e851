// The program's name and version, as the About box and pellix-tool show them.
#pragma once

const char* PellixVersion();
