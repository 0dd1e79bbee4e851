// Pellix is released under the MIT License: the licence file, the package's
// machine-readable copyright file (which holds the same terms under Debian's
// name for them, Expat) and the AppStream metainfo say so alike.
#include <gtest/gtest.h>

#include <string>

#include "app/version.h"
#include "support/files.h"

namespace {

const std::string kSource = PELLIX_SOURCE_DIR;

// The licence's terms from "Permission is hereby granted" on, with the
// copyright file's one-space indent and " ." blank lines taken out.
std::string Terms(const std::string& text, bool indented) {
    std::string terms;
    std::size_t at = text.find("Permission is hereby granted");
    if (at == std::string::npos) return terms;
    if (indented) --at;
    for (std::size_t end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (indented) {
            if (line.empty() || line[0] != ' ') break;  // the paragraph ends
            line = line == " ." ? "" : line.substr(1);
        }
        terms += line + "\n";
    }
    while (terms.size() > 1 && terms.ends_with("\n\n")) terms.pop_back();
    return terms;
}

TEST(Licence, TheLicenceFileThePackageAndTheMetainfoAgree) {
    const std::string licence = test_support::ReadFile(kSource + "/LICENSE");
    EXPECT_TRUE(licence.starts_with("MIT License\n\nCopyright (c) 2026 The Pellix developers\n"));
    const std::string copyright = test_support::ReadFile(kSource + "/cmake/debian/copyright");
    EXPECT_TRUE(copyright.starts_with(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The Pellix developers\nLicense: Expat\n"),
              std::string::npos);
    ASSERT_FALSE(Terms(licence, false).empty());
    EXPECT_EQ(Terms(copyright, true), Terms(licence, false));
    const std::string metainfo =
        test_support::ReadFile(kSource + "/desktop/io.github.pellix.Pellix.metainfo.xml");
    EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos);
    EXPECT_NE(VersionText("pellix").find(kPellixLicence), std::string::npos);
}

}  // namespace
