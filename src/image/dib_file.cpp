// Documented in dib_file.h
#include "image/dib_file.h"

DibFile::DibFile() = default;
DibFile::~DibFile() = default;
