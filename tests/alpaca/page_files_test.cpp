// The phone page built into the program is the page in alpaca/page/, byte
// for byte, each file with its content type and an ETag that follows its bytes.
#include "alpaca/page/page_files.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string read_source(std::string_view name) {
    // Binary mode keeps line ends as stored, so the comparison is byte for byte. A missing file
    // reads as empty and fails against a non-empty body.
    std::ifstream in(std::string(ORB_PAGE_DIR) + "/" + std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PageFiles, AreTheSourceFilesByteForByte) {
    ASSERT_FALSE(page_files().empty());
    std::set<std::string_view> etags;
    for (const page_file& file : page_files()) {
        EXPECT_TRUE(file.body == read_source(file.name)) << file.name << " differs from its source: rebuild";
        // An ETag is 34 characters: two double quotes around 32 characters.
        EXPECT_TRUE(file.etag.starts_with('"') && file.etag.ends_with('"') && file.etag.size() == 34) << file.etag;
        etags.insert(file.etag);
    }
    // As many distinct ETags as files means no two files share one.
    EXPECT_EQ(etags.size(), page_files().size()) << "each file has an ETag of its own";
}

// Only exact lowercase paths with a single leading slash are found, and / serves index.html.
// Relative, dotted, doubled, upper-case and non-page paths all give null.
TEST(PageFiles, AreFoundByTheirPaths) {
    const struct {
        std::string_view path;
        std::string_view name; // empty: not found
        std::string_view type;
    } cases[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/index.html", "index.html", "text/html; charset=utf-8"},
        {"/page.css", "page.css", "text/css; charset=utf-8"},
        {"/page.mjs", "page.mjs", "text/javascript; charset=utf-8"},
        {"/coordinates.mjs", "coordinates.mjs", "text/javascript; charset=utf-8"},
        {"", "", ""},
        {"index.html", "", ""},
        {"/favicon.ico", "", ""},
        {"/CMakeLists.txt", "", ""},
        {"/../page.css", "", ""},
        {"//page.css", "", ""},
        {"/PAGE.CSS", "", ""},
    };
    for (const auto& c : cases) {
        const page_file* file = find_page_file(c.path);
        if (c.name.empty()) {
            EXPECT_EQ(file, nullptr) << c.path;
        } else {
            ASSERT_NE(file, nullptr) << c.path;
            EXPECT_EQ(file->name, c.name);
            EXPECT_EQ(file->content_type, c.type);
        }
    }
}

} // namespace
