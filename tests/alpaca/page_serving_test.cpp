// The phone page beside the Alpaca API: its files with their ETags (304
// while the browser's copy is current), the status it polls, and the
// dead-man of its moveaxis calls on the manual clock.
#include "tests/alpaca/api_fixture.h"

#include "alpaca/axis_deadman.h"
#include "alpaca/page/page_files.h"
#include "alpaca/page_response.h"
#include "loop/event_loop.h"
#include "platform/clock.h"

namespace {

const std::string base = "/api/v1/telescope/0/";

// The caller's headers each end in CRLF, and the CRLF added here closes the head.
std::string get_with(const std::string& target, const std::string& headers) {
    return "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n";
}

TEST_F(api_fixture, page_files_are_served_with_their_etag_and_304_while_unchanged) {
    const page_file* index = find_page_file("/");
    ASSERT_NE(index, nullptr);
    const alpaca_api::response page = get("/");
    EXPECT_EQ(page.bytes.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(page.bytes.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(page.bytes.find("ETag: " + std::string(index->etag) + "\r\n"), std::string::npos);
    EXPECT_NE(page.bytes.find("Cache-Control: no-cache\r\n"), std::string::npos);
    EXPECT_TRUE(page.bytes.ends_with("\r\n\r\n" + std::string(index->body)));
    // A page file leaves call empty even though the reply is a 200.
    EXPECT_TRUE(page.call.empty()) << "the page's files are no Alpaca call";

    const page_file* css = find_page_file("/page.css");
    // The query string does not stop the lookup, and the matching ETag gets a 304 with an empty
    // body.
    const std::string fresh = api.respond(get_with("/page.css?v=1", "If-None-Match: " + std::string(css->etag) + "\r\n")).bytes;
    EXPECT_EQ(fresh.rfind("HTTP/1.1 304 Not Modified\r\n", 0), 0u);
    EXPECT_TRUE(fresh.ends_with("\r\n\r\n")) << "no body";
    // A tag that does not match gets the whole file again with 200.
    const std::string stale = api.respond(get_with("/page.css", "If-None-Match: \"0123\"\r\n")).bytes;
    EXPECT_EQ(stale.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);

    // Not a page file, or not a GET: the Alpaca API's answers.
    EXPECT_EQ(status(get("/favicon.ico")), 404);
    // The page answers only GET, so a PUT to / falls through to the API's 404.
    EXPECT_EQ(status(put("/", "a=1")), 404);
    EXPECT_EQ(json(get(base + "connected"))["Value"], true);
}

// A match is the exact quoted tag, a star, its weak W/ form, or any item of a comma list with
// spaces around it. Empty, unquoted, longer, differently cased, bare comma and bare W/ headers do
// not match.
TEST(page_etags, match_as_if_none_match_lists_them) {
    const std::string_view etag = "\"abc\"";
    for (const std::string_view header : {"\"abc\"", "*", "W/\"abc\"", "\"x\", \"abc\"", " \"x\" ,W/\"abc\" "})
        EXPECT_TRUE(etag_matches(header, etag)) << header;
    for (const std::string_view header : {"", "abc", "\"abcd\"", "\"x\",", ",", "W/", "\"ABC\""})
        EXPECT_FALSE(etag_matches(header, etag)) << header;
}

TEST_F(api_fixture, the_page_status_is_served_only_when_given) {
    // Until serve_page_status gives a provider, the path is not served at all.
    EXPECT_EQ(status(get("/orb/v1/status")), 404);
    api.serve_page_status([] { return page_status{"LX200 GPS", {"Server running", "Alpaca client 7 calls \xDF"}}; });
    const alpaca_api::response reply = get("/orb/v1/status?ClientID=7&ClientTransactionID=4");
    ASSERT_EQ(reply.bytes.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_TRUE(reply.answer.empty()) << "polled twice a second: kept out of the log";
    // The body is read from bytes, because answer stays empty for this path.
    const nlohmann::json body = nlohmann::json::parse(reply.bytes.substr(reply.bytes.find("\r\n\r\n") + 4));
    EXPECT_EQ(body["Value"]["Model"], "LX200 GPS");
    // The provider's byte \xDF comes out in the JSON as U+00B0, as the expected Lines show.
    EXPECT_EQ(body["Value"]["Lines"], (nlohmann::json{"Server running", "Alpaca client 7 calls \u00b0"}));
    EXPECT_EQ(body["ClientTransactionID"], 4);
    EXPECT_EQ(status(put("/orb/v1/status", "a=1")), 404) << "read only";
}

// A second telescope device guarded by an axis_deadman on its own manual clock and loop, served by
// its own API. stopped lists each axis the deadman stopped.
struct deadman_fixture : api_fixture {
    manual_clock clock;
    event_loop loop{clock};
    std::vector<int> stopped;
    axis_deadman deadman{loop, [this](int axis) { stopped.push_back(axis); }};
    telescope_device guarded{scope, settings, &deadman};
    alpaca_api guarded_api{{}, {&guarded, &focuser}};

    alpaca_api::response put_move(const std::string& body) {
        return guarded_api.respond("PUT " + base + "moveaxis HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    int move(const std::string& body) { return json(put_move(body))["ErrorNumber"].get<int>(); }
    static std::string rate(double degrees_per_second) { return "&Rate=" + nlohmann::json(degrees_per_second).dump(); }
    // Moves the manual clock and runs whatever became due on the loop.
    void advance(int ms) { loop.advance(clock, milliseconds(ms)); }
};

TEST_F(deadman_fixture, a_page_motion_not_renewed_in_time_is_stopped_and_a_renewed_one_is_not) {
    // Started at 0 ms and renewed at 700 ms, the 1000 ms deadline moves to 1700 ms. At 1699 ms
    // nothing has stopped; at 1700 ms axis 1 stops and the deadman disarms.
    const std::string north = "Axis=1" + rate(settings.centre_rate) + "&StopAfterMs=1000";
    ASSERT_EQ(move(north), 0);
    advance(700);
    ASSERT_EQ(move(north), 0); // renewed: the second counts from now
    advance(999);
    EXPECT_EQ(stopped, std::vector<int>{});
    advance(1);
    EXPECT_EQ(stopped, std::vector<int>{1});
    EXPECT_FALSE(deadman.armed(1));
    advance(5000);
    EXPECT_EQ(stopped, std::vector<int>{1}) << "stopped once";
}

TEST_F(deadman_fixture, stops_and_other_clients_moves_forget_the_deadline) {
    const std::string moving = rate(settings.move_rate);
    ASSERT_EQ(move("Axis=0" + moving + "&StopAfterMs=500"), 0);
    // Rate 0 ends axis 0's deadline, and a move of axis 1 without StopAfterMs clears axis 1's.
    // After 2000 ms neither axis has been stopped.
    ASSERT_EQ(move("Axis=0&Rate=0"), 0); // released: stopped by the page itself
    ASSERT_EQ(move("Axis=1" + moving + "&StopAfterMs=500"), 0);
    ASSERT_EQ(move("Axis=1" + moving), 0); // another client's move of that axis, which must go on
    advance(2000);
    EXPECT_EQ(stopped, std::vector<int>{});

    ASSERT_EQ(move("Axis=0" + moving + "&StopAfterMs=500"), 0);
    // An abortslew also clears the pending deadline of axis 0.
    guarded_api.respond("PUT " + base + "abortslew HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    advance(2000);
    EXPECT_EQ(stopped, std::vector<int>{});
}

TEST_F(deadman_fixture, a_bad_stop_after_moves_nothing) {
    scope.calls.clear();
    const std::string north = "Axis=1" + rate(settings.move_rate);
    // 0 and 60001 are both refused with invalid_value, and a non-number draws HTTP 400. None of
    // the three reaches the scope.
    EXPECT_EQ(move(north + "&StopAfterMs=0"), alpaca_error::invalid_value);
    EXPECT_EQ(move(north + "&StopAfterMs=60001"), alpaca_error::invalid_value);
    EXPECT_EQ(status(put_move(north + "&StopAfterMs=soon")), 400);
    EXPECT_EQ(scope.calls, std::vector<std::string>{});
}

} // namespace

namespace {

TEST_F(api_fixture, the_pages_focus_runs_at_the_slowest_or_fastest_speed) {
    const std::string move = "/api/v1/focuser/0/move";
    // FocusSpeed Slow maps to the slowest pace and Fast to the fastest. The lowercase fast is
    // refused before reaching the scope.
    EXPECT_EQ(json(put(move, "Position=-1000&FocusSpeed=Slow"))["ErrorNumber"], 0);
    EXPECT_EQ(json(put(move, "Position=1000&FocusSpeed=Fast"))["ErrorNumber"], 0);
    EXPECT_EQ(json(put(move, "Position=1000&FocusSpeed=fast"))["ErrorNumber"], alpaca_error::invalid_value);
    std::vector<std::string> focus_calls;
    // Only focus calls are kept, because each request also records a control line.
    for (const std::string& call : scope.calls)
        if (call.starts_with("focus")) focus_calls.push_back(call);
    EXPECT_EQ(focus_calls, (std::vector<std::string>{"focus in 1000 slowest", "focus out 1000 fastest"}));
}

} // namespace
