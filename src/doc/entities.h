// DecodeEntities: the four character references of ordinary text runs.
#pragma once

#include <cstddef>
#include <string>

// Rewrites the run in place in one scan: "&lt;" "<", "&gt;" ">", "&amp;" "&",
// "&quot;" '"' (case-sensitive, semicolon required); every other byte is kept.
// The output is not scanned again ("&amp;lt;" gives "&lt;"). Returns the new
// length; the bytes after it are left as they were.
std::size_t DecodeEntities(char* run, std::size_t length);
void DecodeEntities(std::string& run);
