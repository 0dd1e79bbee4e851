// The HTML parser: turns the bytes of a page into the element list and side
// lists of doc/document_content.h, in one forward scan with five modes
// (title, plain text, preformatted, text area, option label). The scan of
// the bytes is the tokenizer's (doc/tokenizer.h), the known tags are the
// tag table's (doc/tag_table.h).
#pragma once

#include <cstddef>
#include <cstdio>

#include "doc/document_content.h"
#include "platform/text_encoding.h"

// The encoding a page's character references are written in, chosen from
// all its bytes: Utf8 when they are valid UTF-8 (pure ASCII included), else
// Windows1252. The page is shown in the same encoding, so that the decoded
// characters read as they were meant (for ASCII bytes both read the same).
TextEncoding PageEncoding(const char* data, std::size_t size);

// Parses size bytes at data into document, whose content must be empty (call
// FreeContent first). A NUL byte ends the text there. Clears the title and the
// ParseState flags first. Returns 1 when the scan reached the end of the text,
// 0 when the text is empty or starts with NUL ("*ERROR* File is empty !" goes
// to ReportParseError for an empty file) or memory ran out. Whatever was built
// stays in the document in every case.
int ParseDocument(DocumentContent& document, const char* data, std::size_t size);

// The same parse with the tokenizer's portable byte scans, whatever the build
// uses (the vector scans on x86-64): the element list is the same one. Lets a
// test hold the two paths against each other.
int ParseDocumentPortableScan(DocumentContent& document, const char* data, std::size_t size);

// Reads the open file from its current position to its end and parses it as
// above. A read error counts as the end of the file.
int ParseDocument(DocumentContent& document, std::FILE* file);
