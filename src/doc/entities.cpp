// Documented in entities.h
#include "doc/entities.h"

#include <cstring>

namespace {
struct Entity {
    const char* name;  // with '&' and ';'
    std::size_t length;
    char replacement;
};
constexpr Entity kEntities[] = {
    {"&lt;", 4, '<'},
    {"&gt;", 4, '>'},
    {"&amp;", 5, '&'},
    {"&quot;", 6, '"'},
};
}  // namespace

std::size_t DecodeEntities(char* run, std::size_t length) {
    const char* first = static_cast<const char*>(std::memchr(run, '&', length));
    if (!first) return length;
    std::size_t in = static_cast<std::size_t>(first - run);
    std::size_t out = in;
    while (in < length) {
        char c = run[in];
        if (c == '&') {
            bool matched = false;
            for (const Entity& e : kEntities) {
                if (length - in >= e.length && std::memcmp(run + in, e.name, e.length) == 0) {
                    run[out++] = e.replacement;
                    in += e.length;
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        run[out++] = c;
        ++in;
    }
    return out;
}

void DecodeEntities(std::string& run) { run.resize(DecodeEntities(run.data(), run.size())); }
