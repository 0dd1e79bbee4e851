// ShownPage: the page the user works with, as the rest of the program sees
// it: its document and its URL, the base every relative reference of the
// page resolves against (links, pictures, map files, Save, the hot list).
//
// The document template owns the one record of the program; the view, link
// following, the history commands and the frame read it through what they
// are given. The URL is set before a page is opened (the open reads it as
// the base of the page's pictures and may replace it with the URL the
// history remembers for the file), and it is put back by whoever opened the
// page when the open fails.
#pragma once

#include <string>
#include <string_view>

#include "doc/url.h"

class PageDocument;

class ShownPage {
public:
    // The document of the page shown; null when no page is open. While a
    // page is being opened it is already the new page's document.
    PageDocument* document = nullptr;

    // The page's URL, at most kUrlMax characters.
    const std::string& Url() const { return m_url; }
    // Sets the URL, cut to kUrlMax characters.
    void SetUrl(std::string_view url) { m_url = KeptUrl(url); }

private:
    std::string m_url;
};
