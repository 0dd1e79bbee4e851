// The tokenizer's byte searches, each path against a byte-by-byte reference:
// every length of text up to a few vector steps, every place of the byte
// looked for (and none), the text laid so that it ends right at an
// unreadable page and starts right after one, at every alignment. A scan
// that reads a byte outside its text faults on the guard page; one that
// mixes up the last partial step or a second hit gives a wrong answer.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "doc/tokenizer.h"
#include "doc_test_names.h"

namespace {

using tokenizer::ScanPath;

// Two readable pages with an unreadable one on each side.
class GuardedPages {
public:
    GuardedPages() {
        m_page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, 4 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        m_base = static_cast<char*>(p);
        mprotect(m_base, m_page, PROT_NONE);
        mprotect(m_base + 3 * m_page, m_page, PROT_NONE);
    }
    ~GuardedPages() {
        if (m_base) munmap(m_base, 4 * m_page);
    }
    bool Ok() const { return m_base != nullptr; }
    // Where text of n bytes goes to end at the upper guard page, or to start
    // right after the lower one.
    char* EndingAtGuard(std::size_t n) const { return m_base + 3 * m_page - n; }
    char* StartingAtGuard() const { return m_base + m_page; }

private:
    std::size_t m_page = 0;
    char* m_base = nullptr;
};

struct Answer {
    const char* at;  // nullptr for "none" where the search says so
    bool amp;
    bool operator==(const Answer&) const = default;
};

// Where at lies in text, -1 for nullptr: readable in a failure message.
std::ptrdiff_t Offset(const char* at, const char* text) {
    return at ? at - text : -1;
}

struct SearchCase {
    const char* name;
    char target;  // the byte placed in the text
    char filler;  // the bytes around it; never a stop of the search
    std::function<Answer(ScanPath, const char*, const char*)> search;
    std::function<Answer(const char*, const char*)> reference;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

Answer RunScan(tokenizer::RunStops stops, ScanPath path, const char* p, const char* limit) {
    bool amp = false;
    const char* at = tokenizer::ScanRun(path, stops, p, limit, amp);
    return {at, amp};
}

// The first byte of stops in [p, limit) (or limit), and whether an "&" lies before it.
Answer ReferenceRun(const std::string& stops, const char* p, const char* limit) {
    bool amp = false;
    for (; p < limit; ++p) {
        if (stops.find(*p) != std::string::npos) return {p, amp};
        amp |= *p == '&';
    }
    return {limit, amp};
}

const char* ReferenceEither(char a, char b, const char* p, const char* limit) {
    for (; p < limit; ++p)
        if (*p == a || *p == b) return p;
    return nullptr;
}

const char* ReferencePair(char a, char b, const char* p, const char* limit) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (; p + 1 < limit; ++p)
        if (lower(p[0]) == a && lower(p[1]) == b) return p;
    return nullptr;
}

const SearchCase kCases[] = {
    {"FindByteGreater", '>', 'a',
     [](ScanPath path, const char* p, const char* l) {
         return Answer{tokenizer::FindByte(path, '>', p, l), false};
     },
     [](const char* p, const char* l) {
         return Answer{static_cast<const char*>(std::memchr(p, '>', l - p)), false};
     }},
    {"FindByteQuoteAmongHighBytes", '"', '\xA2',
     [](ScanPath path, const char* p, const char* l) {
         return Answer{tokenizer::FindByte(path, '"', p, l), false};
     },
     [](const char* p, const char* l) {
         return Answer{static_cast<const char*>(std::memchr(p, '"', l - p)), false};
     }},
    {"FindEitherByteUpper", 'N', 'm',
     [](ScanPath path, const char* p, const char* l) {
         return Answer{tokenizer::FindEitherByte(path, 'n', 'N', p, l), false};
     },
     [](const char* p, const char* l) {
         return Answer{ReferenceEither('n', 'N', p, l), false};
     }},
    {"FindEitherByteLower", 'n', 'o',
     [](ScanPath path, const char* p, const char* l) {
         return Answer{tokenizer::FindEitherByte(path, 'n', 'N', p, l), false};
     },
     [](const char* p, const char* l) {
         return Answer{ReferenceEither('n', 'N', p, l), false};
     }},
    // The pair "id" in any case: the placed letter with the filler after or
    // before it; a pair cut by the limit is no pair.
    {"FindLetterPairFirstPlaced", 'I', 'd',
     [](ScanPath path, const char* p, const char* l) {
         return Answer{tokenizer::FindLetterPair(path, 'i', 'd', p, l), false};
     },
     [](const char* p, const char* l) {
         return Answer{ReferencePair('i', 'd', p, l), false};
     }},
    {"FindLetterPairSecondPlaced", 'D', 'i',
     [](ScanPath path, const char* p, const char* l) {
         return Answer{tokenizer::FindLetterPair(path, 'i', 'd', p, l), false};
     },
     [](const char* p, const char* l) {
         return Answer{ReferencePair('i', 'd', p, l), false};
     }},
    {"FindNonAscii", '\xC3', 'z',
     [](ScanPath path, const char* p, const char* l) {
         return Answer{tokenizer::FindNonAscii(path, p, l), false};
     },
     [](const char* p, const char* l) {
         while (p < l && static_cast<unsigned char>(*p) < 0x80) ++p;
         return Answer{p, false};
     }},
    {"RunToLessPastAmps", '<', '&',
     [](ScanPath path, const char* p, const char* l) {
         return RunScan(tokenizer::kStopLineOrLess, path, p, l);
     },
     [](const char* p, const char* l) { return ReferenceRun("\n\r<", p, l); }},
    {"RunToLineEndPastSpaces", '\r', ' ',
     [](ScanPath path, const char* p, const char* l) {
         return RunScan(tokenizer::kStopLineOrLess, path, p, l);
     },
     [](const char* p, const char* l) { return ReferenceRun("\n\r<", p, l); }},
    {"RunToSpacePastTabs", ' ', '\t',
     [](ScanPath path, const char* p, const char* l) {
         return RunScan(tokenizer::kStopAlsoSpace, path, p, l);
     },
     [](const char* p, const char* l) { return ReferenceRun("\n\r< ", p, l); }},
    {"RunToTabPastSpaces", '\t', ' ',
     [](ScanPath path, const char* p, const char* l) { return RunScan(tokenizer::kStopAlsoTab, path, p, l); },
     [](const char* p, const char* l) { return ReferenceRun("\n\r<\t", p, l); }},
    {"RunToLineEndPastAmp", '\n', 'q',
     [](ScanPath path, const char* p, const char* l) {
         return RunScan(tokenizer::kStopLineOrLess, path, p, l);
     },
     [](const char* p, const char* l) { return ReferenceRun("\n\r<", p, l); }},
};

class ScanPrimitives : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ScanPrimitives, BothPathsGiveTheReferenceAnswerAtEveryPlaceAndAlignment) {
    const SearchCase& c = GetParam();
    GuardedPages pages;
    ASSERT_TRUE(pages.Ok());
    const ScanPath paths[] = {ScanPath::Portable, ScanPath::Vector};
    // Lengths past four vector steps reach the memchr hand-over of FindByte;
    // from sixteen on the last step is the one that ends at the limit.
    for (std::size_t length = 0; length <= 100; ++length) {
        for (int layout = 0; layout < 2; ++layout) {
            for (std::size_t shift = 0; shift < (layout == 0 ? 1u : 16u); ++shift) {
                char* text = layout == 0 ? pages.EndingAtGuard(length) : pages.StartingAtGuard() + shift;
                // Every place of the byte, none (place == length), and a
                // second one a little later to check the first is taken;
                // an "&" at every third place for the run scans.
                for (std::size_t place = 0; place <= length; ++place) {
                    std::memset(text, c.filler, length);
                    for (std::size_t k = 1; k < length; k += 3)
                        if (k != place && c.filler != '&') text[k] = '&';
                    if (place < length) text[place] = c.target;
                    if (place + 5 < length) text[place + 5] = c.target;
                    const Answer want = c.reference(text, text + length);
                    for (ScanPath path : paths) {
                        const Answer got = c.search(path, text, text + length);
                        ASSERT_EQ(Offset(got.at, text), Offset(want.at, text))
                            << c.name << (path == ScanPath::Vector ? " vector" : " portable") << ", length "
                            << length << ", byte at " << place << ", layout " << layout << "+" << shift;
                        ASSERT_TRUE(got == want) << "amp differs, length " << length << ", byte at " << place;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Searches, ScanPrimitives, ::testing::ValuesIn(kCases),
                         doc_test::CaseName<SearchCase>);

}  // namespace
