// The Alpaca API over a telescope and a focuser on the fake scope, called
// with whole HTTP requests as a client sends them.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "alpaca/alpaca_api.h"
#include "alpaca/focuser_device.h"
#include "alpaca/telescope_device.h"
#include "tests/alpaca/fake_alpaca_scope.h"

class api_fixture : public ::testing::Test {
protected:
    api_fixture() {
        settings.telescope_id = "telescope-id";
        settings.focuser_id = "focuser-id";
    }

    alpaca_api::response get(const std::string& target) {
        return api.respond("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    }
    alpaca_api::response put(const std::string& target, const std::string& body) {
        return api.respond("PUT " + target + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded"
                           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    // The JSON body of a reply with HTTP 200.
    static nlohmann::json json(const alpaca_api::response& response) {
        EXPECT_EQ(response.bytes.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << response.bytes;
        return nlohmann::json::parse(response.answer);
    }
    static int status(const alpaca_api::response& response) { return std::stoi(response.bytes.substr(9, 3)); }
    // The ErrorNumber of a telescope member read with GET or set with PUT.
    int scope_error(const std::string& member, const std::string& body = "") {
        const std::string target = "/api/v1/telescope/0/" + member;
        return json(body.empty() ? get(target) : put(target, body))["ErrorNumber"].get<int>();
    }

    fake_alpaca_scope scope;
    alpaca_settings settings;
    telescope_device telescope{scope, settings};
    focuser_device focuser{scope, settings};
    alpaca_api api{{.location = "Backyard"}, {&telescope, &focuser}};
};
