// What the LX200 endpoint answers: each command of a planetarium program
// (SkySafari, Stellarium, INDI's LX200 drivers) mapped onto the scope
// state's operations, so an edited command-set file serves every front end.
// The text precision is held for the whole endpoint, not per connection: a
// client may open a new connection for every poll. The target and the
// positions read are the scope state's, shared with the other front ends.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "command_server/control_gate.h"
#include "command_server/lx200_settings.h"

class scope_state;
class server_panels;

// What the endpoint keeps of one connection.
struct lx200_client {
    std::string name; // "address:port", for the status log
    // This connection's claim on the scope, taken by its first command
    // that reaches it.
    control_session control{};
};

class lx200_protocol {
public:
    // Everything given must outlive the protocol.
    lx200_protocol(scope_state& scope, control_gate& gate, server_panels& panels, const lx200_settings& settings);

    // The answer to one command as the framer cut it ("GR", "Sr12:30:00",
    // the ACK byte); nothing for a command that has none or is unknown.
    std::optional<std::string> answer(std::string_view command, lx200_client& client);

    // This program's version, the answer to ":GVN#".
    std::string version = "0";
    // Universal time now, for the time and date answers (tests set their own).
    std::function<std::time_t()> universal_time = [] { return std::time(nullptr); };

private:
    std::optional<std::string> position(std::string_view command, lx200_client& client);
    std::optional<std::string> set_target(std::string_view command);
    std::optional<std::string> site(std::string_view command);
    std::optional<std::string> set_site(std::string_view command);
    std::string slew(lx200_client& client);
    std::string sync(lx200_client& client);
    std::optional<std::string> distance_bars(lx200_client& client);
    // "Q", "Mn" … "Qw", "RG" … "RS": the stops, moves and speeds, none of
    // which answers. False for any other command.
    bool move_command(std::string_view command, lx200_client& client);
    std::string mount_mode() const;
    // A command that reaches the scope counts as "play".
    void take_control(lx200_client& client);

    scope_state& scope_;
    control_gate& gate_;
    server_panels& panels_;
    const lx200_settings& settings_;

    bool high_precision_;
};
