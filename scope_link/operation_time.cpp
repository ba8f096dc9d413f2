// How long an operation may keep the serial line busy, from the commands it
// sends and the line's pace: what the pulse service weighs against a
// pulse's deadline before the operation starts.
#include "scope_link/scope_operations.h"

#include <vector>

namespace {

// Longer than any answer of the command sets (a sync's object text).
constexpr std::size_t longest_answer = 32;
// What a scope takes to begin its answer, and what a formatted argument
// adds to a command's text at most.
constexpr milliseconds answer_start{15};
constexpr std::size_t longest_argument = 16;

// The commands each operation sends, as run_operation sends them; for
// "focus" either speed and either direction cost the same.
std::vector<std::string_view> commands_of(std::string_view operation) {
    if (operation == "connect") return {"query", "get_ra", "get_dec"};
    if (operation == "align") return {"set_ra", "set_dec", "sync"};
    if (operation == "get_ra_dec") return {"get_ra", "get_dec"};
    if (operation == "get_az_alt") return {"get_az", "get_alt"};
    if (operation == "switch_precision") return {"switch_precision", "query"};
    if (operation == "focus") return {"focus_fast", "focus_in"};
    if (operation == "stop_focus") return {"focus_stop"};
    if (operation == "goto_ra_dec") return {"set_ra", "set_dec", "slew_ra"};
    if (operation == "goto_az_alt") return {"set_az", "set_alt", "slew_az"};
    // The rest send the command of their own name, or nothing.
    return {operation};
}

} // namespace

milliseconds scope_operations::serial_time(std::string_view operation) const {
    milliseconds total{0};
    if (link_.byte_time() <= 0) return total; // the test scope: nothing goes on a line
    for (std::string_view name : commands_of(operation)) {
        const std::optional<command_record> record = commands.find(name);
        if (!record) continue;
        total += link_.transit(record->write.size() + (record->append ? longest_argument : 0));
        if (record->returns)
            // The answer's bytes, then the quiet that tells the link it has ended.
            total += answer_start + link_.transit(longest_answer) + milliseconds(link_.interval());
    }
    return total;
}
