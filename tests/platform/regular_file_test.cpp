// Reading outside files: only regular files are opened, never blocking on a
// FIFO and never reading a device without end; the size limit holds.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/regular_file.h"
#include "support/temp_folder.h"

namespace {

using RegularFileTest = TempDirTest;

TEST_F(RegularFileTest, ReadsARegularFileAndItsHead) {
    WriteFile("page.htm", "<title>x</title>");
    std::string bytes;
    EXPECT_TRUE(ReadRegularFile(PathOf("page.htm"), bytes, 1000));
    EXPECT_EQ(bytes, "<title>x</title>");
    EXPECT_TRUE(ReadRegularFileHead(PathOf("page.htm"), bytes, 6));
    EXPECT_EQ(bytes, "<title");
    std::filesystem::create_symlink(PathOf("page.htm"), PathOf("link.htm"));
    EXPECT_TRUE(ReadRegularFile(PathOf("link.htm"), bytes, 1000));
    EXPECT_EQ(bytes, "<title>x</title>");
}

// A FIFO would block the open; a device never ends; a directory or socket
// cannot be read: each fails at once, with a reason.
TEST_F(RegularFileTest, RefusesWhatIsNotARegularFile) {
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(PathOf("dir"));
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = PathOf("sock");
    if (socketPath.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {PathOf("fifo"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {PathOf("dir"), "Is a directory"},
        {PathOf("missing"), "No such file or directory"},
        {socketPath, "No such device or address"},  // open(2) of a socket
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "old";
        FileReadFailure failure;
        EXPECT_FALSE(ReadRegularFile(c.path, bytes, 1 << 20, &failure));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_EQ(OpenRegularFile(c.path), -1);
        EXPECT_FALSE(IsReadableRegularFile(c.path));
    }
    close(sock);
}

TEST_F(RegularFileTest, RefusesAFileLargerThanTheLimit) {
    WriteFile("big", std::string(1001, 'x'));
    std::string bytes;
    FileReadFailure failure;
    EXPECT_FALSE(ReadRegularFile(PathOf("big"), bytes, 1000, &failure));
    EXPECT_EQ(failure.reason, "file too large");
    EXPECT_TRUE(ReadRegularFile(PathOf("big"), bytes, 1001));
    EXPECT_EQ(bytes.size(), 1001u);
}

// A page's text ends at its first NUL: the read stops in the chunk that holds
// it, so a sparse page of 1 GiB (all NULs) costs one chunk, and the bytes
// after the NUL are left out. A file over the limit by its size is refused.
TEST_F(RegularFileTest, ReadToNulStopsAtTheFirstNul) {
    WriteFile("page.htm", std::string("<p>text", 7) + std::string(1, '\0') + "after");
    WriteFile("plain.htm", std::string(3u << 20, 'x'));
    std::string bytes;
    EXPECT_TRUE(ReadRegularFileToNul(PathOf("page.htm"), bytes, 1000));
    EXPECT_EQ(bytes, "<p>text");
    EXPECT_TRUE(ReadRegularFileToNul(PathOf("plain.htm"), bytes, 4u << 20));
    EXPECT_EQ(bytes.size(), 3u << 20);
    FileReadFailure failure;
    EXPECT_FALSE(ReadRegularFileToNul(PathOf("plain.htm"), bytes, 1000, &failure));
    EXPECT_EQ(failure.reason, "file too large");
    EXPECT_TRUE(bytes.empty());

    WriteFile("sparse.htm", "");
    ASSERT_EQ(truncate(PathOf("sparse.htm").c_str(), off_t(1) << 30), 0);
    std::string sparse;
    EXPECT_TRUE(ReadRegularFileToNul(PathOf("sparse.htm"), sparse, std::uint64_t(1) << 30));
    EXPECT_TRUE(sparse.empty());
    EXPECT_LT(sparse.capacity(), std::size_t(4) << 20);
}

// The buffer holds the file's bytes and not twice as many: a page of 20 MB
// must not cost 40 MB (60 MB while the buffer doubles) to read.
TEST_F(RegularFileTest, TheBufferIsSizedFromTheFile) {
    const std::size_t size = std::size_t(1) << 20;
    WriteFile("page.htm", std::string(size, 'p'));
    std::string bytes;
    ASSERT_TRUE(ReadRegularFile(PathOf("page.htm"), bytes, kPageFileLimit));
    EXPECT_EQ(bytes.size(), size);
    EXPECT_LT(bytes.capacity(), size + size / 16);
}

// A file longer than its size says (a file that grew since the open; the
// kernel's files, whose size is 0) is read to its end, and the limit still
// holds past the size.
TEST_F(RegularFileTest, AFileLongerThanItsSizeIsReadToTheEnd) {
    const std::string path = "/proc/self/status";
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    ASSERT_EQ(st.st_size, 0);
    std::string bytes;
    ASSERT_TRUE(ReadRegularFile(path, bytes, kPageFileLimit));
    EXPECT_EQ(bytes.rfind("Name:", 0), 0u);
    EXPECT_NE(bytes.find("\nVmRSS:"), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
    FileReadFailure failure;
    EXPECT_FALSE(ReadRegularFile(path, bytes, 100, &failure));
    EXPECT_EQ(failure.reason, "file too large");
    EXPECT_TRUE(bytes.empty());
}

TEST_F(RegularFileTest, AnUnreadableFileGivesTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WriteFile("secret", "x");
    chmod(PathOf("secret").c_str(), 0);
    std::string bytes;
    FileReadFailure failure;
    EXPECT_FALSE(ReadRegularFile(PathOf("secret"), bytes, 10, &failure));
    EXPECT_EQ(failure.reason, "Permission denied");
}

}  // namespace
