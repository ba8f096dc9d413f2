// How long an operation may keep the serial line busy, from the commands it
// sends and the line's pace: what the pulse service weighs against a
// pulse's deadline before the operation starts.
#include "scope_link/scope_operations.h"

#include <vector>

namespace {

// The longest answers: a text the scope makes up (the query, a sync's
// object), and any other (a coordinate, "1", "#"). An answer that takes
// longer all the same is cut at the deadline by the link.
constexpr std::size_t longest_text_answer = 32;
constexpr std::size_t longest_answer = 16;
// What a scope takes to begin its answer, and what a formatted argument
// adds to a command's text at most.
constexpr milliseconds answer_start{10};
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
        if (record->returns) {
            // The answer's bytes, then the quiet that tells the link it has ended.
            const bool text = record->reply_high == "$*$";
            total += answer_start + link_.transit(text ? longest_text_answer : longest_answer) +
                     milliseconds(link_.interval());
        }
    }
    return total;
}
