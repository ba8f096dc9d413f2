/*
 * Drives the telescope device through Alpaca GET and PUT requests against the fixture's recorded
 * scope. Each test checks the JSON "Value" or the error number returned, and what reached the
 * scope. The scope's call list records client control, claims, reads, slews, syncs, moves and
 * pulses in order. Empty call lists show that rejected or unsupported requests were stopped before
 * touching the scope.
 */
#include "tests/alpaca/api_fixture.h"

#include <algorithm>

namespace {

// Every member below is appended to this prefix, so all tests address telescope number 0.
const std::string base = "/api/v1/telescope/0/";

} // namespace

TEST_F(api_fixture, capabilities_tell_the_truth) {
    const std::pair<const char*, bool> flags[] = {
        {"canslew", true},          {"canslewasync", true},        {"cansync", true},
        {"canpulseguide", true},    {"canslewaltaz", false},       {"canslewaltazasync", false},
        {"cansyncaltaz", false},    {"canpark", false},            {"canunpark", false},
        {"canfindhome", false},     {"cansetpark", false},         {"cansettracking", false},
        {"cansetguiderates", false}, {"cansetpierside", false},    {"cansetdeclinationrate", false},
        {"cansetrightascensionrate", false},
    };
    // Each flag is read through its own GET. A wrong value here would tell clients to try, or
    // avoid, features the device actually lacks or has.
    for (const auto& [member, flag] : flags) EXPECT_EQ(json(get(base + member))["Value"], flag) << member;
    EXPECT_EQ(json(get(base + "canmoveaxis?Axis=0"))["Value"], true);
    // The lower-case "axis" still matches because query names are matched in any case.
    EXPECT_EQ(json(get(base + "canmoveaxis?axis=1"))["Value"], true);
    EXPECT_EQ(json(get(base + "canmoveaxis?Axis=2"))["Value"], false);
    // Axes 0 to 2 are valid, and the third answers false. Axis 3 is out of range and is an invalid
    // value, not a false.
    EXPECT_EQ(scope_error("canmoveaxis?Axis=3"), alpaca_error::invalid_value);

    // What a false flag guards answers 0x400, and reaches nothing.
    for (const char* method : {"slewtoaltaz", "slewtoaltazasync", "synctoaltaz", "park", "unpark",
                               "findhome", "setpark"})
        EXPECT_EQ(scope_error(method, "ClientID=1"), alpaca_error::not_implemented) << method;
    for (const char* reading : {"sideofpier", "alignmentmode", "doesrefraction", "aperturearea"})
        EXPECT_EQ(scope_error(reading), alpaca_error::not_implemented) << reading;
    EXPECT_EQ(scope_error("tracking", "Tracking=False"), alpaca_error::not_implemented);
    EXPECT_EQ(scope_error("guideraterightascension", "GuideRateRightAscension=0.001"), alpaca_error::not_implemented);
    // None of the refused methods or readings produced a scope call.
    EXPECT_EQ(scope.calls, std::vector<std::string>{});
}

TEST_F(api_fixture, common_members_and_constant_readings) {
    EXPECT_EQ(json(get(base + "interfaceversion"))["Value"], 4);
    EXPECT_EQ(json(get(base + "supportedactions"))["Value"], nlohmann::json::array());
    EXPECT_EQ(json(get(base + "connected"))["Value"], true);
    EXPECT_EQ(json(get(base + "connecting"))["Value"], false);
    EXPECT_EQ(json(get(base + "tracking"))["Value"], true);
    EXPECT_EQ(json(get(base + "athome"))["Value"], false);
    EXPECT_EQ(json(get(base + "atpark"))["Value"], false);
    EXPECT_EQ(json(get(base + "equatorialsystem"))["Value"], 1);
    EXPECT_EQ(json(get(base + "declinationrate"))["Value"], 0.0);
    EXPECT_EQ(json(get(base + "trackingrates"))["Value"], nlohmann::json::array({0, 1}));
    // Compared as an exact string, so the fixture's time must stay fixed for this and the
    // devicestate test to hold.
    EXPECT_EQ(json(get(base + "utcdate"))["Value"], "2026-12-10T00:00:00.0000000Z");
    for (const char* name : {"name", "description", "driverinfo", "driverversion"})
        EXPECT_FALSE(json(get(base + name))["Value"].get<std::string>().empty()) << name;
    // Refused even with Raw=True, whatever the command text decodes to.
    EXPECT_EQ(scope_error("commandstring", "Command=%3AGR%23&Raw=True"), alpaca_error::not_implemented);
}

TEST_F(api_fixture, connected_claims_and_releases_the_shared_link) {
    put(base + "connected", "Connected=True&ClientID=4");
    put(base + "connected", "Connected=false&ClientID=4");
    put(base + "connect", "ClientID=5");
    put(base + "disconnect", "ClientID=5");
    // Both the Connected=True/False form and the connect/disconnect methods record claim and
    // release with the ClientID of the request.
    EXPECT_EQ(scope.calls, (std::vector<std::string>{"claim 4", "release 4", "claim 5", "release 5"}));
    scope.opening = true;
    // Connecting mirrors the scope's opening flag rather than a stored value.
    EXPECT_EQ(json(get(base + "connecting"))["Value"], true);
}

// With the link closed, position, motion and device state all answer not_connected. No call
// reaches the scope, and connected itself reads false.
TEST_F(api_fixture, members_that_need_the_scope_answer_not_connected_while_the_link_is_closed) {
    scope.open = false;
    for (const char* reading : {"rightascension", "declination", "altitude", "azimuth", "slewing", "devicestate"})
        EXPECT_EQ(scope_error(reading), alpaca_error::not_connected) << reading;
    EXPECT_EQ(scope_error("slewtocoordinatesasync", "RightAscension=1&Declination=2"), alpaca_error::not_connected);
    EXPECT_EQ(scope_error("abortslew", "ClientID=1"), alpaca_error::not_connected);
    EXPECT_EQ(scope_error("moveaxis", "Axis=0&Rate=0"), alpaca_error::not_connected);
    EXPECT_EQ(json(get(base + "connected"))["Value"], false);
    EXPECT_EQ(scope.calls, std::vector<std::string>{});
}

TEST_F(api_fixture, position_and_slewing_come_from_the_scope_under_the_callers_control) {
    EXPECT_EQ(json(get(base + "rightascension?ClientID=9"))["Value"], 12.5);
    EXPECT_EQ(json(get(base + "declination"))["Value"], 42.1);
    EXPECT_EQ(json(get(base + "altitude"))["Value"], 15.77);
    EXPECT_EQ(json(get(base + "azimuth"))["Value"], 329.4575);
    EXPECT_EQ(json(get(base + "slewing"))["Value"], false);
    EXPECT_EQ(scope.calls.front(), "control 9");
    // The ClientID 9 from the first query is handed to the scope before it is read. Later readings
    // reuse that read, as only the first two calls are checked.
    EXPECT_EQ(scope.calls[1], "read sky");

    // Device state is an array of Name/Value objects. It is gathered into a map so the test does
    // not depend on their order.
    const nlohmann::json state = json(get(base + "devicestate"))["Value"];
    std::map<std::string, nlohmann::json> by_name;
    for (const nlohmann::json& item : state) by_name[item["Name"]] = item["Value"];
    EXPECT_EQ(by_name["RightAscension"], 12.5);
    EXPECT_EQ(by_name["Azimuth"], 329.4575);
    EXPECT_EQ(by_name["Slewing"], false);
    EXPECT_EQ(by_name["UTCDate"], "2026-12-10T00:00:00.0000000Z");
    EXPECT_TRUE(by_name.contains("SiderealTime"));
}

TEST_F(api_fixture, slews_and_syncs_check_their_coordinates_before_anything_moves) {
    // Right ascension must lie in [0, 24) hours and declination in [-90, 90] degrees. Each value
    // here sits just past one of those ends.
    const char* out_of_range[] = {"RightAscension=24&Declination=0", "RightAscension=-0.1&Declination=0",
                                  "RightAscension=1&Declination=90.5", "RightAscension=1&Declination=-91"};
    for (const char* body : out_of_range) {
        EXPECT_EQ(scope_error("slewtocoordinatesasync", body), alpaca_error::invalid_value) << body;
        EXPECT_EQ(scope_error("synctocoordinates", body), alpaca_error::invalid_value) << body;
    }
    EXPECT_EQ(scope.calls, std::vector<std::string>{});

    // 23.5 and -90 lie inside the ranges, and -90 sits exactly on an end. With ClientID 2 the
    // scope first gets "control 2", then the slew.
    EXPECT_EQ(scope_error("slewtocoordinatesasync", "RightAscension=23.5&Declination=-90&ClientID=2"), 0);
    EXPECT_EQ(scope.calls, (std::vector<std::string>{"control 2", "slew 23.5 -90"}));
    EXPECT_EQ(json(get(base + "slewing"))["Value"], true);
    // The slew's coordinates become the target.
    EXPECT_EQ(json(get(base + "targetrightascension"))["Value"], 23.5);
    // Aborting with the same client clears slewing.
    EXPECT_EQ(scope_error("abortslew", "ClientID=2"), 0);
    EXPECT_EQ(json(get(base + "slewing"))["Value"], false);

    scope.calls.clear();
    EXPECT_EQ(scope_error("synctocoordinates", "RightAscension=6&Declination=10"), 0);
    EXPECT_EQ(scope.calls.back(), "sync 6 10");
}

TEST_F(api_fixture, the_target_reads_value_not_set_until_set) {
    // Before any target is set, reading either half, or slewing or syncing to the target, answers
    // value_not_set.
    EXPECT_EQ(scope_error("targetrightascension"), alpaca_error::value_not_set);
    EXPECT_EQ(scope_error("targetdeclination"), alpaca_error::value_not_set);
    EXPECT_EQ(scope_error("slewtotargetasync", "ClientID=1"), alpaca_error::value_not_set);
    EXPECT_EQ(scope_error("synctotarget", "ClientID=1"), alpaca_error::value_not_set);

    EXPECT_EQ(scope_error("targetrightascension", "TargetRightAscension=24"), alpaca_error::invalid_value);
    EXPECT_EQ(scope_error("targetdeclination", "TargetDeclination=-90.01"), alpaca_error::invalid_value);
    EXPECT_EQ(scope_error("targetrightascension", "TargetRightAscension=5.25"), 0);
    // Setting only right ascension still leaves the target incomplete.
    EXPECT_EQ(scope_error("slewtotargetasync", "ClientID=1"), alpaca_error::value_not_set) << "half a target";
    EXPECT_EQ(scope_error("targetdeclination", "TargetDeclination=-12.5"), 0);
    EXPECT_EQ(json(get(base + "targetrightascension"))["Value"], 5.25);
    EXPECT_EQ(json(get(base + "targetdeclination"))["Value"], -12.5);
    // Setting target values is stored in the device and reaches no scope call.
    EXPECT_EQ(scope.calls, std::vector<std::string>{});

    // The stored pair is sent as it was set: slew and sync both use 5.25 and -12.5.
    EXPECT_EQ(scope_error("slewtotargetasync", "ClientID=1"), 0);
    EXPECT_EQ(scope.calls.back(), "slew 5.25 -12.5");
    EXPECT_EQ(scope_error("synctotarget", "ClientID=1"), 0);
    EXPECT_EQ(scope.calls.back(), "sync 5.25 -12.5");
}

TEST_F(api_fixture, moveaxis_runs_one_axis_at_a_listed_rate_and_zero_stops_it) {
    const nlohmann::json rates = json(get(base + "axisrates?Axis=0"))["Value"];
    ASSERT_EQ(rates.size(), 4u);
    // Four rate ranges are listed. The first starts at the configured guide rate and the last ends
    // at the configured slew rate.
    EXPECT_EQ(rates[0]["Minimum"], settings.guide_rate);
    EXPECT_NEAR(json(get(base + "guideraterightascension"))["Value"].get<double>(), 0.5 * 0.0041780, 1e-6)
        << "the section guiding's 0.5 times sidereal, in degrees per second";
    EXPECT_EQ(json(get(base + "guideratedeclination"))["Value"], settings.guide_rate);
    EXPECT_EQ(rates[3]["Maximum"], settings.slew_rate);
    // The third axis lists no rates, consistent with canmoveaxis answering false for it.
    EXPECT_EQ(json(get(base + "axisrates?Axis=2"))["Value"], nlohmann::json::array());

    EXPECT_EQ(scope_error("moveaxis", "Axis=0&Rate=" + rates[3]["Maximum"].dump()), 0);
    EXPECT_EQ(scope_error("moveaxis", "Axis=1&Rate=-" + rates[0]["Minimum"].dump()), 0);
    EXPECT_EQ(scope_error("moveaxis", "Axis=1&Rate=0"), 0);
    // Without a ClientID, control goes to client 0 before each move. The slew rate picks range
    // index 3 moving plus. The negated guide rate picks index 0 moving minus. Rate 0 stops axis 1.
    EXPECT_EQ(scope.calls, (std::vector<std::string>{"control 0", "move 0 3 +", "control 0", "move 1 0 -", "control 0",
                                                     "stop 1"}));
    scope.calls.clear();
    // 2.5 is refused as a rate, axis 3 is out of range, and axis 2 is not implemented. None of
    // them reaches the scope.
    EXPECT_EQ(scope_error("moveaxis", "Axis=0&Rate=2.5"), alpaca_error::invalid_value);
    EXPECT_EQ(scope_error("moveaxis", "Axis=3&Rate=0"), alpaca_error::invalid_value);
    EXPECT_EQ(scope_error("moveaxis", "Axis=2&Rate=0"), alpaca_error::not_implemented);
    EXPECT_EQ(scope.calls, std::vector<std::string>{});
}

TEST_F(api_fixture, tracking_rate_site_and_time) {
    // Only tracking rates 0 and 1 are accepted, matching the two listed in trackingrates.
    EXPECT_EQ(json(get(base + "trackingrate"))["Value"], 0);
    EXPECT_EQ(scope_error("trackingrate", "TrackingRate=1"), 0);
    EXPECT_EQ(json(get(base + "trackingrate"))["Value"], 1);
    EXPECT_EQ(scope_error("trackingrate", "TrackingRate=2"), alpaca_error::invalid_value);

    EXPECT_EQ(json(get(base + "sitelatitude"))["Value"], 51.0);
    EXPECT_EQ(scope_error("sitelatitude", "SiteLatitude=-33.5"), 0);
    EXPECT_EQ(json(get(base + "sitelatitude"))["Value"], -33.5);
    EXPECT_EQ(scope_error("sitelongitude", "SiteLongitude=-70.25"), 0);
    // The set longitude reaches the scope's own field rather than being kept in the device.
    EXPECT_EQ(scope.longitude, -70.25);
    EXPECT_EQ(scope_error("siteelevation", "SiteElevation=2400"), 0);
    EXPECT_EQ(json(get(base + "siteelevation"))["Value"], 2400.0);
    const char* out_of_range[][2] = {{"sitelatitude", "SiteLatitude=90.1"},
                                     {"sitelongitude", "SiteLongitude=-180.5"},
                                     {"siteelevation", "SiteElevation=-301"},
                                     {"siteelevation", "SiteElevation=10001"}};
    for (const auto& [member, body] : out_of_range)
        EXPECT_EQ(scope_error(member, body), alpaca_error::invalid_value) << body;
    // The rejected latitude 90.1 leaves the earlier -33.5 in place.
    EXPECT_EQ(scope.latitude, -33.5);

    // 2026-12-10 00:00 UTC: Greenwich sidereal time 5h 15m (the almanac's
    // 5h 58m on 21 December, less 3m 56s a day); 4° east adds 16 minutes,
    // 90° west takes 6 hours off, across midnight.
    scope.longitude = 4;
    // With the longitude at 4, the expected value is 5.25 + 0.2667 = 5.5167 hours.
    EXPECT_NEAR(json(get(base + "siderealtime"))["Value"].get<double>(), 5.25 + 4.0 / 15, 0.01);
    scope.longitude = -90;
    // With the longitude at -90, 5.25 - 6 = -0.75 hours, which wraps to 23.25.
    EXPECT_NEAR(json(get(base + "siderealtime"))["Value"].get<double>(), 5.25 - 6 + 24, 0.01);
}

TEST_F(api_fixture, pulseguide_starts_a_pulse_and_ispulseguiding_follows_it) {
    EXPECT_EQ(json(get(base + "ispulseguiding"))["Value"], false);
    // Direction 2 for 500 ms starts a pulse, and ispulseguiding reads true while it runs.
    EXPECT_EQ(json(put(base + "pulseguide", "Direction=2&Duration=500&ClientID=3"))["ErrorNumber"], 0);
    EXPECT_EQ(json(get(base + "ispulseguiding"))["Value"], true);
    // With that pulse still running, Direction=3 answers invalid_operation. Direction 4 and
    // durations over 10000 ms are invalid values.
    EXPECT_EQ(scope_error("pulseguide", "Direction=3&Duration=100"), alpaca_error::invalid_operation);
    EXPECT_EQ(scope_error("pulseguide", "Direction=4&Duration=100"), alpaca_error::invalid_value);
    EXPECT_EQ(scope_error("pulseguide", "Direction=0&Duration=10001"), alpaca_error::invalid_value);
    // Exactly one pulse was recorded, so none of the refused requests started another.
    EXPECT_EQ(std::count(scope.calls.begin(), scope.calls.end(), "pulse 2 500"), 1);
}
