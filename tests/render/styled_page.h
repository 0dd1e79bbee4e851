// StyledPage: a page opened as the program opens it, with the page's own
// styles or without them (No Style), and what its passes draw, for the
// tests of the page's styles.
#pragma once

#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "doc/save_ascii.h"
#include "headless/headless_device_context.h"
#include "support/open_page.h"
#include "view/page_view.h"
#include "view/selection.h"

struct StyledPage {
    explicit StyledPage(const std::string& html, bool pageStyle = true, int width = 800)
        : page(html, Options(pageStyle, width)) {}

    static OpenPageOptions Options(bool pageStyle, int width) {
        OpenPageOptions options;
        options.width = width;
        options.settings = [pageStyle](AppSettings& s) { s.pageStyle = pageStyle ? 1 : 0; };
        return options;
    }

    std::vector<DrawRecord> Full(int scrollY = 0) {
        page.View().Layout().scrollY = scrollY;
        page.View().Layout().relayoutPending = true;
        page.Context().ClearRecords();
        page.View().OnPaint(page.Context(), nullptr);
        return page.Context().Records();
    }
    std::vector<DrawRecord> Repaint(const ViewRect& band, int scrollY) {
        page.View().Layout().scrollY = scrollY;
        page.View().Layout().relayoutPending = false;
        page.Context().ClearRecords();
        page.View().OnPaint(page.Context(), &band);
        return page.Context().Records();
    }
    // The ink of a full pass: every non-blank byte drawn, as "x,y:c" (the
    // fixed metrics give every byte 6 pixels), so that one run drawn in two
    // pieces reads as the same ink.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const DrawRecord& r : Full()) {
            if (r.kind != DrawRecord::Kind::Text) continue;
            for (std::size_t i = 0; i < r.text.size(); ++i) {
                if (r.text[i] == ' ') continue;
                out.push_back(std::to_string(r.x + 6 * int(i)) + "," + std::to_string(r.y) + ":" + r.text[i]);
            }
        }
        return out;
    }
    // Where the first run holding word was drawn by a full pass, "x,y"
    // ("-" when it was not drawn).
    std::string At(const std::string& word) {
        for (const DrawRecord& r : Full()) {
            if (r.kind == DrawRecord::Kind::Text && r.text.find(word) != std::string::npos)
                return std::to_string(r.x) + "," + std::to_string(r.y);
        }
        return "-";
    }
    // The whole page as Copy gives it.
    std::string Copied() {
        Full();
        PageSelection& selection = page.View().Selection();
        return selection.TextOf(selection.WholePage());
    }
    // The page saved as text, without its first line (the URL).
    std::string Saved() {
        Full();
        std::string out;
        WriteAsciiText(page.Document(), "u", nullptr, out);
        return out.substr(2);
    }

    OpenPage page;
};
