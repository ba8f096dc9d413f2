/*
 * Sets and clears the server-wide play flag; take also writes to the log the first time a session
 * claims control.
 */
#include "command_server/control_gate.h"

#include <string>

#include "command_server/status_logger.h"

bool control_gate::bored() {
    const bool was_playing = client_playing_;
    client_playing_ = false;
    return was_playing;
}

void control_gate::take(control_session& session, std::string_view front_end, std::string_view client) {
    client_playing_ = true;
    // Later commands from an announced session only renew the flag, so the log line appears once.
    if (session.announced) return;
    session.announced = true;
    log_.update_status_log(std::string(front_end) + " client " + std::string(client) + " : play", true);
}
