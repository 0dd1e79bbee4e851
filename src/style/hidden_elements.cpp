// Documented in hidden_elements.h
#include "style/hidden_elements.h"

#include <cstring>
#include <string_view>

#include "style/page_styles.h"

namespace {

// Whether text holds "style" in any case.
bool MentionsStyle(std::string_view text) {
    for (std::size_t i = 0; i + 5 <= text.size(); ++i) {
        if ((text[i] | 0x20) != 's') continue;
        if ((text[i + 1] | 0x20) == 't' && (text[i + 2] | 0x20) == 'y' && (text[i + 3] | 0x20) == 'l' &&
            (text[i + 4] | 0x20) == 'e')
            return true;
    }
    return false;
}

}  // namespace

// Documented in hidden_elements.h
bool PageMayHaveStyles(const DocumentContent& document) {
    if (!document.styleTexts.empty()) return true;
    // A style attribute and a link to a sheet ("rel=stylesheet") both name
    // "style" in their tag's body; a false hit only costs a style pass.
    for (const DocumentContent::TagBody& body : document.tagBodies) {
        if (body.body && MentionsStyle(body.body)) return true;
    }
    return false;
}

// Documented in hidden_elements.h
bool MarkHiddenElements(DocumentContent& document, const std::string& pageUrl, const MediaContext& media) {
    document.hidden.clear();
    document.hidden.shrink_to_fit();
    if (!media.pageStyles || !PageMayHaveStyles(document)) return false;
    const StyleSheetSet sheets = CollectPageStyles(document, pageUrl);
    bool widthRules = false;
    for (const MediaCondition& condition : sheets.media) {
        for (const MediaQuery& query : condition.queries) {
            for (const MediaFeature& feature : query.features) {
                if (feature.kind != MediaFeature::Unknown) widthRules = true;
            }
        }
    }
    const ComputedStyles styles = ComputeStyles(document, sheets, media);
    const std::size_t count = styles.ElementCount();
    bool any = false;
    for (std::size_t i = 0; i < count && !any; ++i) any = styles.IsHidden(i);
    if (!any) return widthRules;
    document.hidden.assign(count, kShown);
    for (std::size_t i = 0; i < count; ++i) {
        const ComputedStyle& s = styles.StyleOf(i);
        if (s.displayNone)
            document.hidden[i] = kHiddenNone;
        else if (s.visibility != Visibility::Visible)
            document.hidden[i] = kHiddenInkless;
    }
    return widthRules;
}
