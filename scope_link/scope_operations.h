// tell: the operations interpreter, the one door through which the program
// asks anything of the telescope. An operation text names the operation and
// its arguments; each operation sends its command definitions in order
// through the link and decodes the answers into a new result object.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "scope_link/command_table.h"
#include "scope_link/link_ports.h"
#include "scope_link/orb_server_object.h"
#include "scope_link/pulse_guide.h"
#include "scope_link/serial_link.h"
#include "text/call_syntax.h"

struct configuration_settings;

// Where connect finds the port settings: the comms panel's lists as they are now.
class serial_settings_source {
public:
    virtual serial_settings current_serial_settings() const = 0;

protected:
    ~serial_settings_source() = default;
};

// What the command processor asks of the scope link.
class scope_teller {
public:
    // Runs one operation; result receives the operation's new object.
    virtual std::string tell(std::string_view operation, tscope_object& result) = 0;
    // Whether the scope is connected.
    virtual bool connected() const = 0;
    // The scope's last answer as it came, "#" included: the reason of a
    // refused slew, the text of a sync.
    virtual std::string last_answer() const = 0;
    // The axes on which a pulse runs now (the operation "pulse_guide").
    virtual pulses_under_way pulsing() const { return {}; }
    // A goto was accepted, whoever sent it, and the scope has not been seen
    // at rest since ("stopped"), nor stopped with "stop_all" or "stop_move",
    // nor disconnected.
    virtual bool slew_under_way() const { return false; }
    // What tell answers for an operation that could outlast a pulse's deadline.
    static constexpr std::string_view pulse_refusal = "fail : pulse guiding";
    // Runs `then` on the event loop once the next pulse's stop has been
    // sent; false, doing nothing, when no pulse runs.
    virtual bool after_next_stop(std::function<void()> then) {
        (void)then;
        return false;
    }

protected:
    ~scope_teller() = default;
};

class scope_operations final : public scope_teller {
public:
    // All must outlive the interpreter; scope_object is the program's.
    scope_operations(const link_ports& ports, const configuration_settings& settings, serial_link& link,
                     const serial_settings_source& lists, tscope_object& scope_object);

    // Every operation but the pulse service's own passes the service first
    // (once it is given), which may end pulses or refuse the operation:
    // "fail : pulse guiding" when it could outlast a pulse's deadline.
    std::string tell(std::string_view operation, tscope_object& result) override;
    // For the pulse service's own commands: never refused.
    std::string tell_unguarded(std::string_view operation, tscope_object& result);
    // Once, by the comms panel that owns both.
    void set_pulses(pulse_guide& pulses) { pulses_ = &pulses; }
    pulses_under_way pulsing() const override { return pulses_ ? pulses_->pulsing() : pulses_under_way{}; }
    bool slew_under_way() const override { return slewing_; }
    bool after_next_stop(std::function<void()> then) override {
        return pulses_ && pulses_->after_next_stop(std::move(then));
    }
    // The longest the operation may keep the serial line busy.
    milliseconds serial_time(std::string_view operation) const;
    bool connect_to_scope();
    // Opens the port again with the lists as they are, for a link that
    // failed while linked; true when it is open.
    bool reopen_port();
    bool disconnect_from_scope();
    void kill();

    bool connected() const override { return connected_; }
    std::string last_answer() const override { return link_.answer_buffer(); }

    command_table commands;

private:
    // The state of one operation, from its first command to its last.
    struct operation_state {
        call_text text;
        tscope_object object;
        std::string status = "ok";
        std::string failure;
        std::string answer;
    };

    void update_status_log(const std::string& text) const { ports_.update_status_log(text); }
    std::string tell_as(std::string_view operation, tscope_object& result, bool guarded);
    void run_operation(operation_state& op);
    // What an operation that went through tells of a slew under way.
    void note_slew(std::string_view operation, bool moving);
    bool send_command(operation_state& op, std::string_view name,
                      std::optional<std::string_view> key = std::nullopt);
    bool get_argument(const operation_state& op, std::string_view key, std::string& value) const;
    void focus(operation_state& op);
    void pulse(operation_state& op);
    void stop_focus_run();
    bool scope_enabled() const;

    const link_ports& ports_;
    const configuration_settings& settings_;
    serial_link& link_;
    const serial_settings_source& lists_;
    tscope_object& scope_object_;
    pulse_guide* pulses_ = nullptr;
    bool connected_ = false;
    bool slewing_ = false;
};
