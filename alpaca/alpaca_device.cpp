/*
 * Dispatches one Alpaca member call by name. Each member holds a GET handler and a PUT handler,
 * and an empty handler means the member cannot be used that way. The constructor adds the members
 * common to every device. A derived device adds its own afterwards, and a name added again
 * replaces the earlier handlers. `call` catches parameter_error as HTTP 400 and member_failure as
 * an Alpaca error with its number, so member code only needs to throw.
 */
#include "alpaca/alpaca_device.h"

#include <utility>

#include "orb_build_info.h"

namespace {

// The message names the member and the direction, for example "action cannot be set or run on this
// mount".
member_answer not_implemented(const device_call& call) {
    return member_answer::error(alpaca_error::not_implemented,
                                call.member + (call.put ? " cannot be set or run" : " cannot be read") +
                                    " on this mount");
}

} // namespace

nlohmann::json state_item(const char* name, nlohmann::json value) {
    return {{"Name", name}, {"Value", std::move(value)}};
}

alpaca_device::alpaca_device(alpaca_scope& scope, device_identity identity, const std::string& unique_id)
    : scope_(scope), identity_(std::move(identity)), unique_id_(unique_id) {
    // The common members go in first, so a derived constructor that adds one of these names
    // replaces it.
    add_common_members();
}

void alpaca_device::add_member(const std::string& name, handler get, handler put) {
    // An existing entry of that name is overwritten, not kept beside the new one.
    members_[name] = {std::move(get), std::move(put)};
}

void alpaca_device::add_not_implemented(const std::string& name, bool readable, bool settable) {
    // A side that is not offered gets an empty handler, so `call` answers it with 405 rather than
    // the not-implemented error.
    add_member(name, readable ? handler(not_implemented) : handler(), settable ? handler(not_implemented) : handler());
}

void alpaca_device::need_link(const device_call& call) {
    if (!scope_.link_open()) throw member_failure{alpaca_error::not_connected, "Not connected to the scope"};
    // Every member that needs the link also passes the caller's client id to take control of the
    // scope.
    scope_.take_control(call.client_id);
}

void alpaca_device::check(const scope_outcome& outcome) {
    // An empty reason from the scope is reported as "The scope refused".
    if (!outcome.ok)
        throw member_failure{alpaca_error::scope_failed,
                             outcome.reason.empty() ? std::string("The scope refused") : outcome.reason};
}

member_answer alpaca_device::call(const device_call& call) {
    const auto found = members_.find(call.member);
    if (found == members_.end())
        return member_answer::http_error(400, "Unknown member " + call.member + " of " + identity_.type);
    const handler& run = call.put ? found->second.put : found->second.get;
    if (!run)
        return member_answer::http_error(405, call.member + (call.put ? " cannot be set with PUT" : " cannot be read with GET"));
    try {
        // Only parameter_error and member_failure are turned into answers; any other exception
        // leaves this method.
        return run(call);
    } catch (const parameter_error& error) {
        return member_answer::http_error(400, error.what());
    } catch (const member_failure& failure) {
        return member_answer::error(failure.number, failure.message);
    }
}

void alpaca_device::add_common_members() {
    // Connecting and disconnecting claim or release the link for the calling client id.
    const auto set_connected = [this](const device_call& call, bool on) {
        if (on) scope_.claim_link(call.client_id);
        else scope_.release_link(call.client_id);
        return member_answer::done();
    };
    add_member(
        "connected", [this](const device_call&) { return member_answer::of(scope_.link_open()); },
        [set_connected](const device_call& call) { return set_connected(call, call.boolean("Connected")); });
    add_member("connect", {}, [set_connected](const device_call& call) { return set_connected(call, true); });
    add_member("disconnect", {}, [set_connected](const device_call& call) { return set_connected(call, false); });
    add_member("connecting", [this](const device_call&) { return member_answer::of(scope_.link_opening()); });
    add_member("description", [this](const device_call&) { return member_answer::of(identity_.description); });
    add_member("driverinfo", [](const device_call&) {
        return member_answer::of(std::string("ORB telescope server: Meade LX200 and AutoStar over a serial port"));
    });
    add_member("driverversion", [](const device_call&) { return member_answer::of(std::string(orb_version)); });
    add_member("interfaceversion", [this](const device_call&) { return member_answer::of(identity_.interface_version); });
    add_member("name", [this](const device_call&) { return member_answer::of(identity_.name); });
    add_member("supportedactions", [](const device_call&) { return member_answer::of(nlohmann::json::array()); });
    add_member("devicestate", [this](const device_call& call) { return member_answer::of(operational_state(call)); });
    // These can only be PUT. A GET gives 405, and a PUT gives the not-implemented error.
    for (const char* name : {"action", "commandblind", "commandbool", "commandstring"})
        add_not_implemented(name, false, true);
}
