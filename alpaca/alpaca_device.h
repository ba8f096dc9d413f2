// What every Alpaca device shares: its members by name, each with a reader
// (GET) and a setter or method (PUT), and the common members of the Alpaca
// device interface (connected, connect, name, devicestate, ...). A device
// adds its own members; a call is dispatched here and turned into an answer,
// whatever it raised.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "alpaca/alpaca_scope.h"
#include "alpaca/device_call.h"
#include "alpaca/member_answer.h"

// Raised by a member that cannot do what it was asked: answered as a
// driver error with this number and message.
struct member_failure {
    int number;
    std::string message;
};

struct device_identity {
    std::string type;          // "telescope", "focuser": as in the URL
    std::string type_name;     // "Telescope", "Focuser": as configureddevices lists it
    std::string name;          // the device's name
    std::string description;
    int interface_version = 0;
};

class alpaca_device {
public:
    using handler = std::function<member_answer(const device_call&)>;

    // The scope must outlive the device.
    alpaca_device(alpaca_scope& scope, device_identity identity, const std::string& unique_id);
    virtual ~alpaca_device() = default;
    alpaca_device(const alpaca_device&) = delete;
    alpaca_device& operator=(const alpaca_device&) = delete;

    const device_identity& identity() const { return identity_; }
    const std::string& unique_id() const { return unique_id_; }

    // The answer to one call; an unknown member, or one that cannot be read
    // or set as asked, is an HTTP error (400 or 405).
    member_answer call(const device_call& call);

protected:
    // A member of this device; a missing handler means the member cannot be
    // read (or set) that way.
    void add_member(const std::string& name, handler get, handler put = {});
    // Reads and sets that this device does not offer: 0x400.
    void add_not_implemented(const std::string& name, bool readable, bool settable);

    // Raises member_failure 0x407 while the link is closed; otherwise the
    // call takes control of the scope.
    void need_link(const device_call& call);
    // Raises member_failure 0x500 with the scope's reason when it failed.
    static void check(const scope_outcome& outcome);
    // The operational state for devicestate: {"Name", "Value"} pairs.
    virtual nlohmann::json operational_state(const device_call& call) = 0;

    alpaca_scope& scope_;

private:
    struct member {
        handler get;
        handler put;
    };
    void add_common_members();

    device_identity identity_;
    const std::string& unique_id_;
    std::map<std::string, member> members_;
};

// One {"Name", "Value"} pair of devicestate.
nlohmann::json state_item(const char* name, nlohmann::json value);
