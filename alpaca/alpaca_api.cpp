/*
 * Turns the bytes of one HTTP request into a reply. It reads the request, then tries the phone
 * page's files, then the status poll, then the Alpaca routes. Management calls are answered here,
 * and device calls are handed to the device found by type and number. Every answer that reaches
 * `envelope` is wrapped in JSON with the client's transaction id and the next server transaction
 * id. A synchronous slew comes back marked held with no bytes, and `finish` writes its envelope
 * later, which takes a new server transaction id at that moment.
 */
#include "alpaca/alpaca_api.h"

#include <map>

#include "alpaca/alpaca_route.h"
#include "alpaca/http_reader.h"
#include "alpaca/http_response.h"
#include "alpaca/page_response.h"
#include "orb_build_info.h"
#include "text/utf8_text.h"

namespace {

// The log's answer is the status and reason, for example "404 Unknown path". The bytes are the
// plain-text HTTP error.
alpaca_api::response plain_error(int status, const std::string& reason, bool close) {
    alpaca_api::response out;
    out.close = close;
    out.bytes = http_error_text(status, utf8_from_program_text(reason), close);
    out.answer = std::to_string(status) + " " + reason;
    return out;
}

} // namespace

alpaca_api::alpaca_api(server_description description, std::vector<alpaca_device*> devices)
    : description_(std::move(description)), devices_(std::move(devices)) {}

// The number counts only devices of that type, in the order given. With devices {telescope,
// focuser}, ("focuser", 0) skips the telescope without counting it, because the type test fails
// before `seen++` runs. The focuser then matches with seen 0.
alpaca_device* alpaca_api::find_device(const std::string& type, int number) const {
    int seen = 0;
    for (alpaca_device* device : devices_)
        if (device->identity().type == type && seen++ == number) return device;
    return nullptr;
}

alpaca_api::response alpaca_api::envelope(std::uint32_t client_transaction, bool keep_alive,
                                          const member_answer& answer) {
    // Any non-200 answer becomes plain text with no JSON body, and it takes no server transaction
    // id.
    if (answer.http_status != 200) return plain_error(answer.http_status, answer.http_message, !keep_alive);
    nlohmann::ordered_json body;
    // Value is left out when the answer carries none, as for a PUT that only reports success.
    if (answer.value) body["Value"] = *answer.value;
    body["ClientTransactionID"] = client_transaction;
    // Counting starts at 1 for the first envelope. The unsigned counter wraps to 0 after
    // 4294967295.
    body["ServerTransactionID"] = ++server_transaction_;
    body["ErrorNumber"] = answer.error_number;
    body["ErrorMessage"] = utf8_from_program_text(answer.error_message);
    response out;
    out.close = !keep_alive;
    out.client_transaction = client_transaction;
    out.keep_alive = keep_alive;
    // With the replace handler, invalid UTF-8 in any string is written as U+FFFD instead of making
    // dump throw.
    out.answer = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out.bytes = http_response_text(200, "application/json; charset=utf-8", out.answer, out.close);
    return out;
}

alpaca_api::response alpaca_api::respond(std::string_view request_bytes) {
    const http_read_result read = read_http_request(request_bytes);
    // A request that cannot be read always closes the connection, whatever it asked for.
    if (read.failure != 0) return plain_error(read.failure, read.reason, true);
    const http_request& request = read.request;
    // The phone page's files are no Alpaca call: nothing to log.
    if (std::optional<std::string> page = page_response(request, !request.keep_alive)) {
        response out;
        out.close = !request.keep_alive;
        out.keep_alive = request.keep_alive;
        out.bytes = std::move(*page);
        return out;
    }
    // Only the path is compared: "/orb/v1/status?ClientID=3" gives "/orb/v1/status".
    const std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
    // Without a status source, this path goes on to route_alpaca like any other.
    if (page_status_ && request.method == "GET" && path == "/orb/v1/status") return page_status_response(request);
    const alpaca_route route = route_alpaca(request.target);
    const bool put = request.method == "PUT";
    if (route.where == alpaca_route::kind::unknown) {
        response out = plain_error(404, route.reason + ": " + request.target, !request.keep_alive);
        out.call = request.method + " " + request.target;
        return out;
    }
    // A bad route gives 400. Otherwise a method other than GET or PUT, or a PUT to a management
    // path, gives 405.
    if (route.where == alpaca_route::kind::bad || (request.method != "GET" && !put) ||
        (put && route.where != alpaca_route::kind::device)) {
        const bool wrong_method = route.where != alpaca_route::kind::bad;
        response out = wrong_method ? plain_error(405, request.method + " is not offered on " + request.target,
                                                  !request.keep_alive)
                                    : plain_error(400, route.reason, !request.keep_alive);
        out.call = request.method + " " + request.target;
        return out;
    }
    if (route.where == alpaca_route::kind::device) return device_call_response(request, route);

    // Management calls read their ids from the query string, with names matched in any case.
    const alpaca_parameters parameters(route.query, false);
    member_answer answer;
    switch (route.where) {
    case alpaca_route::kind::api_versions: answer = member_answer::of(nlohmann::json::array({1})); break;
    case alpaca_route::kind::description:
        answer = member_answer::of({{"ServerName", description_.server_name},
                                    {"Manufacturer", description_.manufacturer},
                                    {"ManufacturerVersion", orb_version},
                                    {"Location", utf8_from_program_text(description_.location)}});
        break;
    // Every remaining route kind is answered with the device list.
    default: {
        // Numbered from 0 within each device type.
        nlohmann::json list = nlohmann::json::array();
        // The per-type counter matches find_device's counting: with a telescope and a focuser,
        // each lists DeviceNumber 0.
        std::map<std::string, int> numbers;
        for (const alpaca_device* device : devices_)
            list.push_back({{"DeviceName", device->identity().name},
                            {"DeviceType", device->identity().type_name},
                            {"DeviceNumber", numbers[device->identity().type]++},
                            {"UniqueID", device->unique_id()}});
        answer = member_answer::of(std::move(list));
    }
    }
    // A missing or unreadable ClientTransactionID or ClientID is echoed as 0.
    response out = envelope(read_alpaca_id(parameters.find("ClientTransactionID")), request.keep_alive, answer);
    out.client_id = read_alpaca_id(parameters.find("ClientID"));
    out.call = request.method + " " + request.target;
    return out;
}

// A PUT reads its form body with names matched exactly, and a GET reads the query string in any
// case. The log text is, for example, "GET telescope/0/slewing?ClientID=1".
alpaca_api::response alpaca_api::device_call_response(const http_request& request, const alpaca_route& route) {
    const bool put = request.method == "PUT";
    const alpaca_parameters parameters(put ? std::string_view(request.body) : std::string_view(route.query), put);
    const std::uint32_t client_id = read_alpaca_id(parameters.find("ClientID"));
    const std::uint32_t transaction = read_alpaca_id(parameters.find("ClientTransactionID"));
    const std::string call_text = request.method + " " + route.device_type + "/" +
                                  std::to_string(route.device_number) + "/" + route.member +
                                  (put ? (request.body.empty() ? "" : " " + request.body)
                                       : (route.query.empty() ? "" : "?" + route.query));
    alpaca_device* device = find_device(route.device_type, route.device_number);
    member_answer answer;
    // A missing device is an HTTP 400, so it gets no JSON envelope.
    if (device == nullptr)
        answer = member_answer::http_error(400, "No device " + route.device_type + " " +
                                                    std::to_string(route.device_number) + " on this server");
    else
        answer = device->call({.member = route.member, .put = put, .parameters = parameters, .client_id = client_id});
    response out;
    // A call is held only when it asked to wait for the slew and raised no error. The bytes stay
    // empty until finish.
    if (answer.until_slew_ends && answer.error_number == 0 && answer.http_status == 200) {
        out.held = true;
        out.client_transaction = transaction;
        out.keep_alive = request.keep_alive;
    } else {
        out = envelope(transaction, request.keep_alive, answer);
    }
    out.client_id = client_id;
    out.call = call_text;
    return out;
}

// The reply keeps the held call's transaction id, connection handling, client id and log text.
alpaca_api::response alpaca_api::finish(const response& held, const member_answer& outcome) {
    response out = envelope(held.client_transaction, held.keep_alive, outcome);
    out.client_id = held.client_id;
    out.call = held.call;
    return out;
}

// The ids come from the target's query string; a target without "?" has no parameters.
alpaca_api::response alpaca_api::page_status_response(const http_request& request) {
    const std::size_t question = request.target.find('?');
    const alpaca_parameters parameters(
        question == std::string::npos ? std::string_view() : std::string_view(request.target).substr(question + 1),
        false);
    const page_status status = page_status_();
    nlohmann::json lines = nlohmann::json::array();
    for (const std::string& line : status.lines) lines.push_back(utf8_from_program_text(line));
    response out = envelope(read_alpaca_id(parameters.find("ClientTransactionID")), request.keep_alive,
                            member_answer::of({{"Model", utf8_from_program_text(status.model)}, {"Lines", std::move(lines)}}));
    out.client_id = read_alpaca_id(parameters.find("ClientID"));
    // Call is never set here, so with the answer cleared the room logs nothing.
    out.answer.clear(); // polled twice a second: kept out of the log
    return out;
}
