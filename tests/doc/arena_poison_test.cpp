// Under AddressSanitizer the content arena poisons the free room of its
// blocks and every released block, so a read past an allocation into free
// room, or of an element after its page was freed, is reported. Without the
// sanitizer there is nothing to see and the tests skip.
#include <gtest/gtest.h>

#include <cstring>

#include "doc/content_arena.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAsan = true;
#else
constexpr bool kAsan = false;
#endif
#else
constexpr bool kAsan = false;
#endif

// Reads a byte through a volatile pointer, so the read is not optimised away.
char ReadByte(const char* p) {
    return *static_cast<const volatile char*>(p);
}

TEST(ArenaPoison, ReadingFreeRoomOrAReleasedBlockIsReported) {
    if (!kAsan) GTEST_SKIP() << "built without AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ContentArena arena;
            char* s = arena.CopyString("abcdefgh", 8);
            ReadByte(s + 64);  // free room of the block
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            ContentArena arena;
            HtmlElement* e = arena.NewElement();
            const char* bytes = reinterpret_cast<const char*>(e);
            arena.Release();  // the block goes to the cache for the next page
            ReadByte(bytes);
        },
        "use-after-poison");
    // What was allocated reads fine, up to its last byte.
    ContentArena arena;
    char* s = arena.CopyString("abcdefgh", 8);
    EXPECT_EQ(ReadByte(s + 8), '\0');
    EXPECT_EQ(std::strcmp(s, "abcdefgh"), 0);
}

}  // namespace
