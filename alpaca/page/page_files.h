// The phone page's files, built into the program from alpaca/page/ when it
// is built: a plain build and the installed package serve the same bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct page_file {
    std::string_view name;         // "index.html", "page.css", ...
    std::string_view content_type; // "text/html; charset=utf-8"
    std::string_view body;
    std::string_view etag; // a strong validator made from the bytes, with its quotes
};

// Every file of the page.
std::span<const page_file> page_files();

// The file a GET of `path` asks for: "/" and "/index.html" are the page,
// "/page.css" its style sheet, and so on; nullptr for anything else.
const page_file* find_page_file(std::string_view path);
