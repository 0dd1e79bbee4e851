// The HTML parser: turns the bytes of a page into the element list and side
// lists of doc/document_content.h, in one forward scan with five modes
// (title, plain text, preformatted, text area, option label). The scan of
// the bytes is the tokenizer's (doc/tokenizer.h), the known tags are the
// tag table's (doc/tag_table.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include "doc/document_content.h"
#include "platform/text_encoding.h"

// The encoding a page's character references are written in, chosen from
// all its bytes: Utf8 when they are valid UTF-8 (pure ASCII included), else
// Windows1252. The page is shown in the same encoding, so that the decoded
// characters read as they were meant (for ASCII bytes both read the same).
TextEncoding PageEncoding(const char* data, std::size_t size);

// PageEncoding of a page whose bytes come in pieces: after the last Add,
// Result() is PageEncoding of all the bytes added, one after the other. A
// character cut between two pieces is kept (at most three bytes) until the
// next one completes it.
class PageEncodingCheck {
public:
    void Add(const char* data, std::size_t size);
    // Whether the bytes so far already hold what is no UTF-8: the result
    // stays Windows1252 whatever follows.
    bool Invalid() const { return m_invalid; }
    TextEncoding Result() const {
        return m_invalid || m_heldCount > 0 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    }

private:
    char m_held[4] = {};
    std::size_t m_heldCount = 0;
    bool m_invalid = false;
};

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

// A parse of a page whose bytes come in pieces (read from a file chunk by
// chunk): each piece is parsed as far as the bytes so far settle it, and
// the bytes parsed are let go, so that the page's bytes and its element
// list are never both held whole. After Finish the document holds exactly
// what ParseDocument of all the bytes in one makes, given that encoding is
// their PageEncoding (a caller that guessed wrong starts again).
class PageParse {
public:
    // document's content must be empty (FreeContent). Clears the title and
    // the ParseState flags.
    PageParse(DocumentContent& document, TextEncoding encoding);
    ~PageParse();
    PageParse(const PageParse&) = delete;
    PageParse& operator=(const PageParse&) = delete;

    // The next size bytes of the page. Returns false once the parse has
    // ended: a NUL byte ended the text, or memory ran out; later bytes are
    // not looked at.
    bool Feed(const char* data, std::size_t size);
    // The page has no more bytes: parses what is left. Returns what
    // ParseDocument returns for the same bytes.
    int Finish();
    // Bytes fed but not parsed yet: the piece that waits for more (a tag,
    // a comment or a section without its close so far, or a run at the end).
    std::size_t HeldBytes() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Reads the open file from its current position to its end and parses it as
// above. A read error counts as the end of the file.
int ParseDocument(DocumentContent& document, std::FILE* file);
