// Who may command the scope. While the network is off the panels do. While
// it is on, nothing passes until a client plays: one of ours with "play",
// which "bored" takes back, or a client of a front end that has no "play"
// (an LX200 planetarium program), which takes control with its first
// command that reaches the scope. One flag for the whole server: it stays
// when the client that set it goes away, and goes when the network does.
#pragma once

#include <string_view>

class status_logger;

// What the gate keeps of one client of a front end without "play".
struct control_session {
    // The status log has said that this client took control.
    bool announced = false;
};

class control_gate {
public:
    // The log must outlive the gate.
    explicit control_gate(status_logger& log) : log_(log) {}

    bool local_control() const { return local_control_; }
    bool client_playing() const { return client_playing_; }
    // Whether a command may reach the scope now.
    bool open() const { return client_playing_ || local_control_; }

    // ---- the network switch ----
    void set_local_control(bool local) { local_control_ = local; }
    // The network goes off: whoever played, plays no more.
    void end_play() { client_playing_ = false; }

    // ---- our clients ----
    void play() { client_playing_ = true; }
    // Answers whether a client was playing.
    bool bored();

    // ---- a front end without "play" ----
    // The log says so the first time a session takes control, as
    // front_end + " client " + client + " : play".
    void take(control_session& session, std::string_view front_end, std::string_view client);

private:
    status_logger& log_;
    bool local_control_ = true;
    bool client_playing_ = false;
};
