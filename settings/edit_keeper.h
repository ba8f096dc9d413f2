// Keeps the edits a user makes to a settings file while the program runs.
// The program's save sequence runs once, never committed, right after the
// program has read the file: that tells, key by key, what the file held and
// what the program would have written then. At the save that counts, a key
// the program did not change since keeps what the file holds now when
// somebody edited it meanwhile; a key both changed gets the program's value.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class edit_keeper {
public:
    // Asked by a save sequence for each key it writes: `in_file` is what the
    // file held when the sequence began. While the keeper learns the start
    // it notes both and answers false; afterwards it answers true when the
    // file's value is to stay.
    bool keeps_file_value(std::string_view section, std::string_view key,
                          const std::optional<std::string>& in_file, const std::string& program_value);

    // The start is known: the next sequences are saves that count.
    void start_keeping();
    bool learning() const { return learning_; }
    // Forgets what the last save said (before another one runs).
    void clear_report();

    // What the last save did with edits, as "[section] key", in save order:
    // the keys it kept as edited, and those whose edit it wrote over because
    // the program had changed them too.
    const std::vector<std::string>& kept() const { return kept_; }
    const std::vector<std::string>& written_over() const { return written_over_; }

private:
    struct start_value {
        std::optional<std::string> in_file;
        std::string program;
    };
    std::map<std::string, start_value> start_; // by section and key, lower case
    bool learning_ = true;
    std::vector<std::string> kept_;
    std::vector<std::string> written_over_;
};
