// The Alpaca HTTP API over the devices: reads one request (as the framer
// handed it out), routes it to the management calls or to a device member,
// and writes the HTTP reply, a JSON envelope with the transaction ids for
// every call that reached the API. A request that could not be read gets
// its 4xx in plain text and closes the connection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "alpaca/alpaca_device.h"
#include "alpaca/http_request.h"

// What the management API says of this server.
struct server_description {
    std::string server_name = "ORB telescope server";
    std::string manufacturer = "ORB";
    std::string location;
};

// What the phone page shows beside the Alpaca API (GET /orb/v1/status):
// the scope's model and the last lines of the status log.
struct page_status {
    std::string model;
    std::vector<std::string> lines;
};

struct alpaca_route;

class alpaca_api {
public:
    // The reply to one request, and what the status log shows of it.
    struct response {
        std::string bytes;
        bool close = false; // close the connection once the bytes are written
        // A synchronous slew under way: the reply is written by finish()
        // once the mount has stopped; bytes is empty until then.
        bool held = false;
        std::uint32_t client_id = 0;
        std::uint32_t client_transaction = 0;
        bool keep_alive = true;
        std::string call;   // "PUT telescope/0/slewtocoordinatesasync RightAscension=...", for the log
        std::string answer; // the JSON body or the HTTP status, for the log
    };

    // The devices must outlive the API.
    alpaca_api(server_description description, std::vector<alpaca_device*> devices);

    response respond(std::string_view request_bytes);
    // Serves GET /orb/v1/status from `status`; without it, that path is unknown.
    void serve_page_status(std::function<page_status()> status) { page_status_ = std::move(status); }
    // The reply to a held request, with how its wait ended.
    response finish(const response& held, const member_answer& outcome);

private:
    response device_call_response(const http_request& request, const alpaca_route& route);
    response page_status_response(const http_request& request);
    response envelope(std::uint32_t client_transaction, bool keep_alive, const member_answer& answer);
    alpaca_device* find_device(const std::string& type, int number) const;

    server_description description_;
    std::vector<alpaca_device*> devices_;
    std::uint32_t server_transaction_ = 0;
    std::function<page_status()> page_status_;
};
