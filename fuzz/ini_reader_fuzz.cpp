// Fuzz target for the settings file reader and the save sequence: any file
// must read as values or defaults, never a crash or a bad read, and a save
// run as the program runs it (once at start to learn, once at stop with a
// user's edit in between) must write the program's value, or keep the edit
// when the program did not change the key.
#include "settings/edit_keeper.h"
#include "settings/settings_file.h"
#include "text/same_name.h"
#include "text/trim.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The file lives in memory: one descriptor for the whole run, rewritten for
// each input and opened by its /proc name as any path is.
const int memory_fd = ::memfd_create("ini_reader_fuzz", 0);
const std::string path = "/proc/self/fd/" + std::to_string(memory_fd);

void rewrite(std::string_view text) {
    if (::ftruncate(memory_fd, 0) != 0 || ::pwrite(memory_fd, text.data(), text.size(), 0) != ssize_t(text.size()))
        std::abort();
}

// The keys the program writes, in the order it writes them.
void save(ini_file& file, std::string_view value, std::string_view section, std::string_view key, int number) {
    file.write_string("fuzz", "key", value);
    file.write_integer(section, key, number);
    file.write_bool("main", "visible", number % 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input: a file, then a NUL, a section name, a NUL, a key name, a
    // NUL and a value (each part may be missing).
    std::string_view parts[4];
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::string_view& part : parts) {
        const auto end = rest.find('\0');
        part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    const auto [text, section, key, value] = parts;
    rewrite(text);

    const ini_file loaded(path);
    const bool had_key = loaded.read_string("fuzz", "key", "a") != "a" || loaded.read_string("fuzz", "key", "b") != "b";
    for (const std::string_view s : {section, std::string_view("config"), std::string_view("main")})
        for (const std::string_view k : {key, std::string_view("scope_type"), std::string_view("visible")}) {
            loaded.read_integer(s, k, 7);
            loaded.read_bool(s, k, true);
            loaded.read_float(s, k, 0.5);
            if (loaded.read_string(s, k, "").size() > ini_file::max_string_length) std::abort();
        }

    edit_keeper keeper;
    {
        ini_file start(path); // never committed, as at start
        start.begin_save(&keeper);
        save(start, value, section, key, int(size));
    }
    keeper.start_keeping();
    // A user adds the key while the program runs.
    rewrite(std::string(text) + "\n[fuzz]\nkey=edited\n");
    const bool edited = !had_key && ini_file(path).read_string("fuzz", "key", "") == "edited";
    ini_file stop(path);
    stop.begin_save(&keeper);
    save(stop, value, section, key, int(size));

    // The program's value did not change, so an edit of a key the file did
    // not hold is kept; else the value goes in as written: up to its first
    // line break, without the blanks around it, at most as long as a string.
    // The program writes only plain names of its own; a name of the input
    // that is not plain ("[fuzz]" as a key makes a line that reads as a
    // section header) may hide the key, and so may the same name.
    const auto plain = [](std::string_view name) {
        return !name.empty() && trim(name) == name && name.find_first_of("[]=;\r\n") == std::string_view::npos;
    };
    const bool clash = !plain(section) || !plain(key) || (same_name(section, "fuzz") && same_name(key, "key"));
    const std::string expected = edited ? std::string("edited")
                                           : std::string(trim(value.substr(0, value.find_first_of("\r\n")))
                                                             .substr(0, ini_file::max_string_length));
    if (!clash && stop.read_string("fuzz", "key", "") != expected) std::abort();
    return 0;
}
