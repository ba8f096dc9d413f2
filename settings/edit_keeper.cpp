#include "settings/edit_keeper.h"

#include <algorithm>
#include <cctype>

namespace {

// Section and key names match without regard to case, as in the file.
std::string key_of(std::string_view section, std::string_view key) {
    std::string name = std::string(section) + "\n" + std::string(key);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void note(std::vector<std::string>& names, std::string_view section, std::string_view key) {
    std::string name = "[" + std::string(section) + "] " + std::string(key);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

} // namespace

bool edit_keeper::keeps_file_value(std::string_view section, std::string_view key,
                                   const std::optional<std::string>& in_file,
                                   const std::string& program_value) {
    if (learning_) {
        start_.emplace(key_of(section, key), start_value{in_file, program_value});
        return false;
    }
    // A key missing from the file now, or one the program did not write at
    // start, is written as ever.
    const auto start = start_.find(key_of(section, key));
    if (!in_file || start == start_.end()) return false;
    const bool edited = in_file != start->second.in_file;
    const bool changed = program_value != start->second.program;
    if (edited && changed) note(written_over_, section, key);
    if (edited && !changed) {
        note(kept_, section, key);
        return true;
    }
    // Not edited: the program's value. When the program did not change it
    // either, that is the file's own, or a mended one where the file held a
    // value the program could not take.
    return false;
}

void edit_keeper::start_keeping() { learning_ = false; }

void edit_keeper::clear_report() {
    kept_.clear();
    written_over_.clear();
}
