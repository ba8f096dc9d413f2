/*
 * Decodes Alpaca request parameters and paths without a server. Query-string names match in any
 * case, but form-body names match only exactly. Values are percent- and plus-decoded. Booleans,
 * numbers, integers and client ids are read strictly. Paths are routed to management, device, bad
 * or unknown kinds.
 */
#include <gtest/gtest.h>

#include "alpaca/alpaca_parameters.h"
#include "alpaca/alpaca_route.h"

// "AXIS" and "Rate" match "Axis" and "rate" in the query. The same lower-case spellings in a form
// body find nothing, so a form client must send names in the exact case that is looked up.
TEST(alpaca_parameters, query_names_match_in_any_case_form_names_exactly) {
    const alpaca_parameters query("clientid=7&AXIS=1&Rate=0.5", false);
    EXPECT_EQ(query.find("ClientID"), "7");
    EXPECT_EQ(query.find("Axis"), "1");
    EXPECT_EQ(query.find("rate"), "0.5");
    EXPECT_FALSE(query.find("Direction"));

    const alpaca_parameters form("rightascension=1&Declination=2&ClientID=3", true);
    EXPECT_FALSE(form.find("RightAscension"));
    EXPECT_EQ(form.find("Declination"), "2");
    EXPECT_FALSE(form.find("declination"));
}

// A name with "=" and nothing after it, and a bare name without "=", both read as present with an
// empty value. An empty body has no names at all.
TEST(alpaca_parameters, values_are_percent_and_plus_decoded) {
    const alpaca_parameters form("Command=%3AGR%23&Text=two+words&Empty=&Bare", true);
    EXPECT_EQ(form.find("Command"), ":GR#");
    EXPECT_EQ(form.find("Text"), "two words");
    EXPECT_EQ(form.find("Empty"), "");
    EXPECT_EQ(form.find("Bare"), "");
    EXPECT_FALSE(alpaca_parameters("", true).find("Bare"));
}

TEST(alpaca_parameters, booleans_numbers_and_ids_read_as_clients_send_them) {
    for (const char* yes : {"True", "true", "TRUE", "tRuE"}) EXPECT_EQ(read_alpaca_bool(yes), true) << yes;
    for (const char* no : {"False", "false", "FALSE"}) EXPECT_EQ(read_alpaca_bool(no), false) << no;
    // The match ignores case but is otherwise exact: "1", "yes" and "true " with a trailing space
    // are rejected rather than read as true.
    for (const char* neither : {"", "1", "yes", "true "}) EXPECT_FALSE(read_alpaca_bool(neither)) << neither;

    EXPECT_EQ(read_alpaca_number("12.5"), 12.5);
    EXPECT_EQ(read_alpaca_number("-0.25"), -0.25);
    // A number must be a finite decimal that uses the whole string. A comma decimal, trailing
    // text, "nan" and "inf" are all refused.
    for (const char* bad : {"12,5", "", "abc", "nan", "inf", "1.5x"}) EXPECT_FALSE(read_alpaca_number(bad)) << bad;

    EXPECT_EQ(read_alpaca_integer("-3"), -3);
    EXPECT_FALSE(read_alpaca_integer("1.0"));

    EXPECT_EQ(read_alpaca_id(std::string("4294967295")), 4294967295u);
    // 4294967295 is the largest 32-bit unsigned value and is kept. One more, a sign of either
    // kind, text or an empty string all read as 0, the same as a missing id.
    for (const char* not_id : {"4294967296", "-1", "x", "", "+3"}) EXPECT_EQ(read_alpaca_id(std::string(not_id)), 0u);
    EXPECT_EQ(read_alpaca_id(std::nullopt), 0u);
}

TEST(alpaca_route, management_and_device_paths) {
    using kind = alpaca_route::kind;
    EXPECT_EQ(route_alpaca("/management/apiversions").where, kind::api_versions);
    EXPECT_EQ(route_alpaca("/management/v1/description?ClientID=1").where, kind::description);
    EXPECT_EQ(route_alpaca("/Management/V1/ConfiguredDevices").where, kind::configured_devices);

    const alpaca_route device = route_alpaca("/api/v1/Telescope/0/RightAscension?ClientID=2&ClientTransactionID=9");
    EXPECT_EQ(device.where, kind::device);
    EXPECT_EQ(device.device_type, "telescope");
    EXPECT_EQ(device.device_number, 0);
    EXPECT_EQ(device.member, "rightascension");
    EXPECT_EQ(device.query, "ClientID=2&ClientTransactionID=9");

    // A device path must have exactly a v1 type, a non-negative integer number and one member. A
    // non-numeric or negative number, another version, a missing member or an extra segment is
    // bad, not unknown.
    for (const char* bad : {"/api/v1/telescope/x/slewing", "/api/v2/telescope/0/slewing", "/api/v1/telescope/0",
                            "/api/v1/telescope/-1/slewing", "/api/v1/telescope/0/slewing/more"})
        EXPECT_EQ(route_alpaca(bad).where, kind::bad) << bad;
    for (const char* unknown : {"/", "/setup", "/management/v1", "/favicon.ico"})
        EXPECT_EQ(route_alpaca(unknown).where, kind::unknown) << unknown;
}
