/*
 * Serves lookups over the file table linked into the program, by a linear search on the name
 * without its leading slash; "/" stands for "/index.html".
 */
#include "alpaca/page/page_files.h"

// Written at build time by embed_page.cmake.
extern const page_file embedded_page_files[];
extern const std::size_t embedded_page_file_count;

std::span<const page_file> page_files() { return {embedded_page_files, embedded_page_file_count}; }

const page_file* find_page_file(std::string_view path) {
    if (path == "/") path = "/index.html";
    if (!path.starts_with('/')) return nullptr;
    path.remove_prefix(1);
    for (const page_file& file : page_files())
        if (file.name == path) return &file;
    return nullptr;
}
