// How the network panel and the start-up options switch the front ends:
// remote control on or off, and the servers started from their settings or
// stopped. Implemented by the front ends' owner, wired by the program object.
#pragma once

#include <string>
#include <vector>

// Where our own TCP server listens.
struct tcp_server_settings {
    std::vector<std::string> addresses{"127.0.0.1"}; // each bound, in this order
    int port = 8383;
};

class front_end_switch {
public:
    virtual ~front_end_switch() = default;

    // Remote control: on, the panels command the scope no more (the slew
    // panel's connect group goes off and the scope is disconnected); off,
    // the servers stop and the panels have the scope again.
    virtual void set_remote(bool on) = 0;
    virtual bool remote() const = 0;
    // What start_servers() reads.
    virtual tcp_server_settings& server_settings() = 0;
    // Starts our server on every address of the settings, and the LX200
    // and Stellarium endpoints beside it when they serve; the status log
    // says how it went.
    virtual void start_servers() = 0;
    virtual void stop_servers() = 0;
    virtual bool server_active() const = 0;
    // Says "Server not started : <why>" in the status log (a port that is no number).
    virtual void server_not_started(const std::string& why) = 0;
};

// A front end of a layer above this one (the Alpaca front end): started
// beside the LX200 endpoint while the network is on, stopped with it.
class added_front_end {
public:
    virtual ~added_front_end() = default;
    // Serves where its keys or its start-up option say, if anywhere.
    virtual void start_serving() = 0;
    virtual void stop_serving() = 0;
};
