/*
 * Exercises the Alpaca request handler without sockets. Each request goes to api, either directly
 * or through the fixture's get and put. The tests check the response's bytes, status and close and
 * held flags. Meanwhile the fixture's scope records the calls that reached it and can be told to
 * refuse. Cases cover the management API, transaction ids, plain-text 4xx replies, closing on
 * unreadable input, refusal messages in UTF-8 and a synchronous slew held until finished.
 */
#include "tests/alpaca/api_fixture.h"

TEST_F(api_fixture, management_api_describes_the_server_and_its_devices) {
    EXPECT_EQ(json(get("/management/apiversions"))["Value"], nlohmann::json::array({1}));
    const nlohmann::json description = json(get("/management/v1/description"))["Value"];
    EXPECT_EQ(description["ServerName"], "ORB telescope server");
    EXPECT_EQ(description["Location"], "Backyard");
    EXPECT_TRUE(description.contains("Manufacturer"));
    EXPECT_TRUE(description.contains("ManufacturerVersion"));

    const nlohmann::json devices = json(get("/management/v1/configureddevices"))["Value"];
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]["DeviceType"], "Telescope");
    EXPECT_EQ(devices[0]["DeviceNumber"], 0);
    EXPECT_EQ(devices[0]["UniqueID"], "telescope-id");
    EXPECT_EQ(devices[1]["DeviceType"], "Focuser");
    EXPECT_EQ(devices[1]["DeviceNumber"], 0);
    EXPECT_EQ(devices[1]["UniqueID"], "focuser-id");
}

TEST_F(api_fixture, every_reply_carries_the_transaction_ids) {
    // The lower-case clienttransactionid in a GET query is still read, so GET names match whatever
    // their case, unlike the PUT form below.
    nlohmann::json first = json(get("/api/v1/telescope/0/name?clienttransactionid=41&ClientID=5"));
    EXPECT_EQ(first["ClientTransactionID"], 41);
    EXPECT_EQ(first["ServerTransactionID"], 1);
    EXPECT_EQ(first["ErrorNumber"], 0);
    EXPECT_EQ(first["ErrorMessage"], "");
    // A PUT's ids match exactly; mis-cased ones are ignored.
    nlohmann::json second = json(put("/api/v1/telescope/0/abortslew", "ClientTransactionID=42&ClientID=5"));
    EXPECT_EQ(second["ClientTransactionID"], 42);
    EXPECT_EQ(second["ServerTransactionID"], 2);
    EXPECT_FALSE(second.contains("Value"));
    nlohmann::json third = json(put("/api/v1/telescope/0/abortslew", "clienttransactionid=43"));
    EXPECT_EQ(third["ClientTransactionID"], 0);
    // An id that is not a number reads as 0 too.
    EXPECT_EQ(json(get("/management/apiversions?ClientTransactionID=x"))["ClientTransactionID"], 0);
    // ServerTransactionID counts every response: 1 for the name GET, 2 and 3 for the two PUTs, 4
    // for the GET with x, and so 5 here.
    EXPECT_EQ(json(get("/management/apiversions"))["ServerTransactionID"], 5);
}

TEST_F(api_fixture, bad_requests_get_a_4xx_in_plain_text) {
    struct case_ {
        alpaca_api::response response;
        int status;
    };
    // The cases are a device type not served, a device number not configured, an unknown member,
    // and a device number that is no number. Then come a path outside the API and wrong methods:
    // PUT on read-only members, GET on an action, DELETE. The last group covers bad PUT parameters
    // and axisrates without its Axis.
    const case_ cases[] = {
        {get("/api/v1/camera/0/connected"), 400},
        {get("/api/v1/telescope/1/connected"), 400},
        {get("/api/v1/telescope/0/nosuchmember"), 400},
        {get("/api/v1/telescope/x/connected"), 400},
        {get("/somewhere/else"), 404},
        {put("/management/apiversions", ""), 405},
        {put("/api/v1/telescope/0/rightascension", "RightAscension=1"), 405},
        {get("/api/v1/telescope/0/abortslew"), 405},
        {api.respond("DELETE /api/v1/telescope/0/connected HTTP/1.1\r\n\r\n"), 405},
        // A PUT whose parameter is missing, mis-cased or unreadable.
        {put("/api/v1/telescope/0/slewtocoordinatesasync", "RightAscension=1"), 400},
        {put("/api/v1/telescope/0/slewtocoordinatesasync", "rightascension=1&declination=2"), 400},
        {put("/api/v1/telescope/0/slewtocoordinatesasync", "RightAscension=1,5&Declination=2"), 400},
        {put("/api/v1/telescope/0/connected", "Connected=yes"), 400},
        {get("/api/v1/telescope/0/axisrates"), 400},
    };
    for (const case_& c : cases) {
        EXPECT_EQ(status(c.response), c.status) << c.response.call << " -> " << c.response.bytes;
        EXPECT_NE(c.response.bytes.find("Content-Type: text/plain"), std::string::npos);
        EXPECT_FALSE(c.response.close) << "a keep-alive client keeps its connection";
    }
    // No case reached the scope, so each is refused before any device member runs.
    EXPECT_EQ(scope.calls, std::vector<std::string>{}) << "nothing reached the scope";
}

TEST_F(api_fixture, an_unreadable_request_closes_the_connection) {
    // Unlike the 4xx cases above, a request that cannot be parsed sets close and sends Connection:
    // close.
    const alpaca_api::response response = api.respond("NOT HTTP AT ALL\r\n\r\n");
    EXPECT_EQ(status(response), 400);
    EXPECT_TRUE(response.close);
    EXPECT_NE(response.bytes.find("Connection: close\r\n"), std::string::npos);

    // A client's own Connection: close is honoured on a good request as well.
    const alpaca_api::response closing =
        api.respond("GET /management/apiversions HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(closing.close);
    EXPECT_NE(closing.bytes.find("Connection: close\r\n"), std::string::npos);
}

TEST_F(api_fixture, a_scope_refusal_is_an_error_number_with_its_reason_in_utf8) {
    scope.refuse = "Object Below Horizon \xDF";
    const nlohmann::json reply =
        json(put("/api/v1/telescope/0/slewtocoordinatesasync", "RightAscension=1&Declination=2"));
    // A refusal is reported at 0x500 or above in a 200 reply, not as an HTTP error. The byte the
    // scope sends is put into its UTF-8 form, as the expected message shows.
    EXPECT_GE(reply["ErrorNumber"].get<int>(), 0x500);
    EXPECT_EQ(reply["ErrorMessage"], "Object Below Horizon \u00B0");
}

TEST_F(api_fixture, a_synchronous_slew_is_held_until_finished) {
    const alpaca_api::response held =
        put("/api/v1/telescope/0/slewtocoordinates", "RightAscension=1&Declination=2&ClientTransactionID=8");
    // respond marks the synchronous slew as held with no bytes. finish later writes the reply from
    // the member's answer and keeps the request's ClientTransactionID of 8.
    EXPECT_TRUE(held.held);
    EXPECT_TRUE(held.bytes.empty());
    const nlohmann::json reply = json(api.finish(held, member_answer::done()));
    EXPECT_EQ(reply["ClientTransactionID"], 8);
    EXPECT_EQ(reply["ErrorNumber"], 0);
}
