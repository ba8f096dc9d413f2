// The Alpaca front end over real sockets, as NINA, SkySafari, CCDciel and
// PHD2 reach it: discovery over UDP, the management API and the devices
// through Debian's curl and a keep-alive client, on the test scope and on
// the fake LX200 behind the real termios link; the commands that reach the
// scope, the slew flag, several front ends at once, and bad requests that
// close only their own connection.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/command_server/network_fixture.h"
#include "tests/fixtures/fake_lx200.h"
#include "tests/fixtures/http_test_client.h"
#include "tests/fixtures/local_ports.h"

namespace {

using namespace std::chrono_literals;

// One datagram to 127.0.0.1:port and the answer, if one comes in time.
std::optional<std::string> probe(int port, const std::string& datagram, std::chrono::milliseconds wait = 2000ms) {
    // The socket is never bound explicitly: sendto gives it an ephemeral port, and the answer
    // comes back to that port.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    pollfd watched{fd, POLLIN, 0};
    std::optional<std::string> answer;
    // poll returns 1 only when a datagram waits within the time given. A timeout or error leaves
    // answer empty, which is how the tests see that nothing came.
    if (::poll(&watched, 1, int(wait.count())) == 1) {
        // recv takes at most 512 bytes of one datagram.
        char buffer[512];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got >= 0) answer = std::string(buffer, std::size_t(got));
    }
    ::close(fd);
    return answer;
}

struct alpaca_fixture : network_fixture {
    int port = -1;        // our own clients
    int alpaca_port = -1; // the Alpaca HTTP server
    // The discovery port chosen in the constructor, which probe sends to.
    int discovery_port;

    // The default argument calls free_port() once for each fixture, so each test gets its own
    // discovery port. The HTTP port is left as 0 in the ini, and the port in use is read back in
    // SetUp.
    explicit alpaca_fixture(const std::string& scope_keys, int discovery = free_port())
        : network_fixture(scope_keys + "[alpaca]\nenabled=1\naddress=127.0.0.1\nport=0\ndiscovery_port=" +
                          std::to_string(discovery) + "\n"),
          discovery_port(discovery) {}

    void SetUp() override {
        serve();
        port = listen();
        ASSERT_GT(port, 0);
        // The port is read through on_model; -1 when the front end reports none, which the next
        // assertion turns into a failure.
        alpaca_port = on_model([this] { return program->alpaca->port().value_or(-1); });
        ASSERT_GT(alpaca_port, 0);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(alpaca_port) + path;
    }
    // A device call through curl: GET with the query, or PUT with the form.
    nlohmann::json call(const std::string& path, const std::string& form = "") {
        // A non-empty form makes curl send a PUT with that form as its body; otherwise it is a GET
        // with any query inside the path.
        const http_test_response got =
            curl_request(url(path), form.empty() ? "" : "-X PUT --data '" + form + "'");
        EXPECT_EQ(got.status, 200) << path << " " << form << ": " << got.body;
        // A non-200 reply is reported by the EXPECT and gives an empty json instead of a parse of
        // a body that may not be JSON.
        return got.status == 200 ? nlohmann::json::parse(got.body) : nlohmann::json{};
    }
    // The ErrorNumber of a telescope call.
    int error_of(const std::string& member, const std::string& form = "") {
        // -1 when the reply has no ErrorNumber.
        return call("/api/v1/telescope/0/" + member, form).value("ErrorNumber", -1);
    }
    void connect_scope() {
        // Connecting is asked once. Then connected is polled up to 100 times, 20 ms apart (about 2
        // s), until it reads true. The loop ends quietly if it never does, and later checks then
        // fail.
        EXPECT_EQ(error_of("connected", "Connected=True&ClientID=1"), 0);
        for (int i = 0; i < 100 && call("/api/v1/telescope/0/connected")["Value"] != true; ++i)
            std::this_thread::sleep_for(20ms);
    }
};

struct alpaca_on_test_scope : alpaca_fixture {
    alpaca_on_test_scope() : alpaca_fixture("[config]\nscope_enabled=0\nscope_type=1\n") {}
};

// attached_lx200 is the first base of alpaca_on_fake_lx200, so the fake scope is built before
// alpaca_fixture's constructor asks for its device_path. It is also destroyed only after the
// fixture and its program.
struct attached_lx200 {
    std::unique_ptr<fake_lx200> scope = std::make_unique<fake_lx200>(lx200_model::lx200);
};

struct alpaca_on_fake_lx200 : attached_lx200, alpaca_fixture {
    int lx200_port = -1;

    // The ini makes the fake scope's device COM1 and enables the LX200 endpoint. Its port is also
    // left to be read back.
    alpaca_on_fake_lx200()
        : alpaca_fixture("[config]\nscope_enabled=1\nscope_type=1\n[comms]\ntimeout=300\ninterval=30\n"
                         "[lx200]\nenabled=1\naddress=127.0.0.1\nport=0\nposition_age=250\n"
                         "[serial_devices]\nCOM1=" + scope->device_path() + "\n") {
        // The first two values are 12 h 08 m 54 s and +42° 08' 59"; the LX200 test below expects
        // :GR# to answer 12:08:54#.
        scope->set_position({12 + 8 / 60.0 + 54 / 3600.0, 42 + 8 / 60.0 + 59 / 3600.0, 15.77, 329.4575});
    }

    void SetUp() override {
        alpaca_fixture::SetUp();
        // The LX200 port is read after the base SetUp has served. The scope is connected through
        // Alpaca before each test body runs.
        lx200_port = on_model([this] { return core->lx200_port().value_or(-1); });
        connect_scope();
    }

    std::vector<std::string> commands_after(std::size_t from) const {
        const std::vector<std::string> all = scope->commands();
        // from is clamped to the size, so an index past the commands seen gives an empty list
        // instead of an iterator past the end.
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }
};

} // namespace

TEST_F(alpaca_on_test_scope, discovery_answers_the_probe_with_the_http_port_and_nothing_else) {
    // Only the exact text alpacadiscovery1 is answered, with a JSON object whose sole key is
    // AlpacaPort. The other texts get silence, checked with a 300 ms wait each.
    const std::optional<std::string> answer = probe(discovery_port, "alpacadiscovery1");
    ASSERT_TRUE(answer);
    EXPECT_EQ(nlohmann::json::parse(*answer), (nlohmann::json{{"AlpacaPort", alpaca_port}}));
    EXPECT_FALSE(probe(discovery_port, "alpacadiscovery2", 300ms));
    EXPECT_FALSE(probe(discovery_port, "hello", 300ms));
}

TEST_F(alpaca_on_test_scope, management_api_and_device_members_over_curl) {
    EXPECT_EQ(call("/management/apiversions")["Value"], nlohmann::json::array({1}));
    EXPECT_EQ(call("/management/v1/description")["Value"]["ServerName"], "ORB telescope server");
    // A ClientTransactionID on a management call does not change the Value it returns.
    const nlohmann::json devices = call("/management/v1/configureddevices?ClientTransactionID=3")["Value"];
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]["DeviceType"], "Telescope");
    EXPECT_EQ(devices[1]["DeviceType"], "Focuser");

    // Before connecting, members that need the scope say so.
    EXPECT_EQ(error_of("rightascension"), 0x407);
    connect_scope();
    const nlohmann::json ra = call("/api/v1/telescope/0/rightascension?ClientID=2&ClientTransactionID=77");
    // 12.1483333 h is 12 h 08 m 54 s: 12 + 8/60 + 54/3600.
    EXPECT_NEAR(ra["Value"].get<double>(), 12.1483333, 1e-6);
    EXPECT_EQ(ra["ClientTransactionID"], 77);
    EXPECT_GT(ra["ServerTransactionID"].get<int>(), 0);
    // An RA of 25 h is outside the hours of a day and is refused as an invalid value. A guide
    // pulse of 10001 ms is refused the same way, while 300 ms is accepted.
    EXPECT_EQ(error_of("slewtocoordinatesasync", "RightAscension=25&Declination=0"), 0x401);
    EXPECT_EQ(error_of("pulseguide", "Direction=0&Duration=10001"), 0x401);
    EXPECT_EQ(error_of("pulseguide", "Direction=0&Duration=300"), 0);
    // The 300 ms pulse is still under way when the next call comes, and that call is refused.
    EXPECT_EQ(call("/api/v1/telescope/0/ispulseguiding")["Value"], true);
    EXPECT_EQ(error_of("pulseguide", "Direction=1&Duration=100"), 0x40B); // the same axis
    // Reading the target before any has been set gives its own error, 0x402.
    EXPECT_EQ(error_of("targetrightascension"), 0x402);
    EXPECT_EQ(call("/api/v1/telescope/0/canpulseguide")["Value"], true);
    // The focuser reports itself as not absolute, which fits position being not implemented in the
    // next test.
    EXPECT_EQ(call("/api/v1/focuser/0/absolute")["Value"], false);

    // A mis-cased or missing PUT parameter, an unknown device or member: HTTP 4xx.
    EXPECT_EQ(curl_request(url("/api/v1/telescope/0/slewtocoordinatesasync"),
                           "-X PUT --data 'rightascension=1&Declination=2'").status, 400);
    EXPECT_EQ(curl_request(url("/api/v1/telescope/0/slewtocoordinatesasync"), "-X PUT --data 'Declination=2'").status,
              400);
    EXPECT_EQ(curl_request(url("/api/v1/telescope/1/slewing")).status, 400);
    EXPECT_EQ(curl_request(url("/api/v1/camera/0/connected")).status, 400);
    EXPECT_EQ(curl_request(url("/api/v1/telescope/0/nosuchmember")).status, 400);
    EXPECT_EQ(curl_request(url("/nowhere")).status, 404);
}

TEST_F(alpaca_on_test_scope, every_member_answers_over_one_keep_alive_connection) {
    connect_scope();
    // One connection carries every member, so a reply never closes a keep-alive client, whether or
    // not the member errs.
    http_test_client client(alpaca_port);
    struct member {
        const char* path;
        const char* form; // PUT when not null
        int error;
    };
    // 0x400 is the error expected of members not implemented here: alignmentmode, sideofpier, park
    // and the focuser's position.
    const int none = 0, not_implemented = 0x400;
    const member members[] = {
        {"telescope/0/altitude", nullptr, none},           {"telescope/0/azimuth", nullptr, none},
        {"telescope/0/rightascension", nullptr, none},     {"telescope/0/declination", nullptr, none},
        {"telescope/0/slewing", nullptr, none},            {"telescope/0/tracking", nullptr, none},
        {"telescope/0/trackingrate", nullptr, none},       {"telescope/0/trackingrates", nullptr, none},
        {"telescope/0/athome", nullptr, none},             {"telescope/0/atpark", nullptr, none},
        {"telescope/0/equatorialsystem", nullptr, none},   {"telescope/0/siderealtime", nullptr, none},
        {"telescope/0/sitelatitude", nullptr, none},       {"telescope/0/sitelongitude", nullptr, none},
        {"telescope/0/siteelevation", nullptr, none},      {"telescope/0/utcdate", nullptr, none},
        {"telescope/0/declinationrate", nullptr, none},    {"telescope/0/rightascensionrate", nullptr, none},
        {"telescope/0/guideraterightascension", nullptr, none},
        {"telescope/0/guideratedeclination", nullptr, none},
        {"telescope/0/slewsettletime", nullptr, none},     {"telescope/0/devicestate", nullptr, none},
        {"telescope/0/axisrates?Axis=1", nullptr, none},   {"telescope/0/canmoveaxis?Axis=0", nullptr, none},
        {"telescope/0/interfaceversion", nullptr, none},   {"telescope/0/supportedactions", nullptr, none},
        {"telescope/0/connecting", nullptr, none},         {"telescope/0/name", nullptr, none},
        {"telescope/0/alignmentmode", nullptr, not_implemented},
        {"telescope/0/sideofpier", nullptr, not_implemented},
        {"telescope/0/ispulseguiding", nullptr, none},
        {"telescope/0/targetrightascension", "TargetRightAscension=5.5", none},
        {"telescope/0/targetdeclination", "TargetDeclination=-20", none},
        {"telescope/0/slewtotargetasync", "ClientID=9", none},
        {"telescope/0/synctotarget", "ClientID=9", none},
        {"telescope/0/trackingrate", "TrackingRate=0", none},
        {"telescope/0/sitelatitude", "SiteLatitude=48.5", none},
        {"telescope/0/sitelongitude", "SiteLongitude=2.25", none},
        {"telescope/0/siteelevation", "SiteElevation=120", none},
        {"telescope/0/moveaxis", "Axis=1&Rate=0.067", none},
        {"telescope/0/moveaxis", "Axis=1&Rate=0", none},
        {"telescope/0/abortslew", "ClientID=9", none},
        {"telescope/0/park", "ClientID=9", not_implemented},
        {"telescope/0/pulseguide", "Direction=2&Duration=100", none},
        {"focuser/0/absolute", nullptr, none},             {"focuser/0/ismoving", nullptr, none},
        {"focuser/0/maxstep", nullptr, none},              {"focuser/0/maxincrement", nullptr, none},
        {"focuser/0/tempcomp", nullptr, none},             {"focuser/0/tempcompavailable", nullptr, none},
        {"focuser/0/devicestate", nullptr, none},          {"focuser/0/position", nullptr, not_implemented},
        {"focuser/0/move", "Position=-300", none},         {"focuser/0/halt", "ClientID=9", none},
    };
    // The order matters: the target is set before slewtotargetasync and synctotarget, and moveaxis
    // at rate 0 follows the move it stops.
    for (const member& m : members) {
        const std::string target = "/api/v1/" + std::string(m.path);
        // A form makes the request a PUT; members without one are read with GET.
        const std::optional<http_test_response> got = m.form ? client.put(target, m.form) : client.get(target);
        ASSERT_TRUE(got) << m.path;
        ASSERT_EQ(got->status, 200) << m.path << ": " << got->body;
        EXPECT_EQ(nlohmann::json::parse(got->body)["ErrorNumber"], m.error) << m.path << ": " << got->body;
    }
    // The site values set by the PUTs above are read back through curl, on a second connection.
    EXPECT_NEAR(call("/api/v1/telescope/0/sitelatitude")["Value"].get<double>(), 48.5, 1e-9);
    EXPECT_NEAR(call("/api/v1/telescope/0/sitelongitude")["Value"].get<double>(), 2.25, 1e-9);
}

TEST_F(alpaca_on_test_scope, pipelined_requests_come_back_in_order_on_one_connection) {
    connect_scope();
    http_test_client client(alpaca_port);
    std::string burst;
    // All twenty GETs are built into one burst and go out in a single send.
    for (int i = 1; i <= 20; ++i)
        burst += "GET /api/v1/telescope/0/declination?ClientTransactionID=" + std::to_string(i) +
                 " HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_TRUE(client.send(burst));
    for (int i = 1; i <= 20; ++i) {
        const std::optional<http_test_response> got = client.response();
        ASSERT_TRUE(got) << i;
        // The replies must come back in the order sent, matched by their ClientTransactionID of 1
        // to 20.
        EXPECT_EQ(nlohmann::json::parse(got->body)["ClientTransactionID"], i);
    }
}

TEST_F(alpaca_on_test_scope, an_oversized_or_malformed_request_closes_only_that_client) {
    http_test_client bystander(alpaca_port);
    ASSERT_TRUE(bystander.get("/management/apiversions"));

    // A 9000-byte header line, a body announced as 70000 bytes and a line that is not HTTP,
    // answered with 431, 413 and 400 in that order.
    const std::string cases[] = {
        "GET /management/apiversions HTTP/1.1\r\nX-Filler: " + std::string(9000, 'a') + "\r\n\r\n",
        "PUT /api/v1/telescope/0/connected HTTP/1.1\r\nContent-Length: 70000\r\n\r\n",
        "HELLO\r\n\r\n",
    };
    const int statuses[] = {431, 413, 400};
    for (int i = 0; i < 3; ++i) {
        http_test_client offender(alpaca_port);
        // Each offender is served once first, so the close that follows comes from the bad
        // request.
        ASSERT_TRUE(offender.get("/management/apiversions")) << "served before";
        offender.send(cases[i]);
        const std::optional<http_test_response> got = offender.response();
        ASSERT_TRUE(got) << i;
        EXPECT_EQ(got->status, statuses[i]);
        EXPECT_TRUE(got->closes);
        // The server must drop the offender's connection within 2 s, not just say it will.
        EXPECT_TRUE(offender.closed_within(2000ms)) << i;
        // The bystander's next GET on its older connection shows that the server still serves
        // others after each offender is dropped.
        const std::optional<http_test_response> still = bystander.get("/management/apiversions");
        ASSERT_TRUE(still) << i;
        EXPECT_EQ(still->status, 200);
    }
}

TEST_F(alpaca_on_test_scope, unique_ids_are_made_once_and_kept_in_server_ini) {
    const nlohmann::json before = call("/management/v1/configureddevices")["Value"];
    const std::string telescope_id = before[0]["UniqueID"];
    // 36 characters, the textual form of a UUID, and the two devices get different ids.
    EXPECT_EQ(telescope_id.size(), 36u);
    EXPECT_NE(telescope_id, before[1]["UniqueID"].get<std::string>());
    // request_close saves the settings, and the saved server.ini must hold the telescope id handed
    // out before.
    on_model([this] { program->request_close(); });
    const std::string saved = dir.read("server.ini");
    EXPECT_NE(saved.find("telescope_id=" + telescope_id), std::string::npos) << saved;
}

TEST_F(alpaca_on_fake_lx200, goto_slewing_sync_move_and_stop_reach_the_scope) {
    // A slew time of 600 ms keeps slewing true for the next call and lets the loop below see it
    // end.
    scope->set_slew_time(600ms);
    std::size_t before = scope->commands().size();
    EXPECT_EQ(error_of("slewtocoordinatesasync", "RightAscension=12.5&Declination=42.1&ClientID=3"), 0);
    EXPECT_EQ(call("/api/v1/telescope/0/slewing")["Value"], true) << "true right after the slew is accepted";
    const std::vector<std::string> sent = commands_after(before);
    ASSERT_GE(sent.size(), 3u);
    // 12.5 h goes out as 12:30:00; the declination is checked only up to its degrees, +42.
    EXPECT_EQ(sent[0], "Sr12:30:00");
    EXPECT_TRUE(sent[1].starts_with("Sd+42")) << sent[1];
    EXPECT_EQ(sent[2], "MS");
    bool stopped = false;
    // Up to 60 polls 50 ms apart, about 3 s, for slewing to read false.
    for (int i = 0; i < 60 && !stopped; ++i) {
        std::this_thread::sleep_for(50ms);
        stopped = call("/api/v1/telescope/0/slewing")["Value"] == false;
    }
    EXPECT_TRUE(stopped) << "false once the mount says it has stopped";

    before = scope->commands().size();
    EXPECT_EQ(error_of("synctocoordinates", "RightAscension=6&Declination=-10"), 0);
    // The literal is split after the separator byte so that the following 00 is not read as part
    // of the hex escape. 6 h becomes 06:00:00, and -10 becomes -10 then 00:00.
    EXPECT_EQ(commands_after(before), (std::vector<std::string>{"Sr06:00:00", "Sd-10\xDF" "00:00", "CM"}));

    before = scope->commands().size();
    EXPECT_EQ(error_of("moveaxis", "Axis=0&Rate=4"), 0);
    EXPECT_EQ(error_of("moveaxis", "Axis=0&Rate=0"), 0);
    // These commands have no answer: the reply may come before the scope has read them.
    scope->wait_for_commands(before + 4, 2000ms);
    // Starting axis 0 at rate 4 and then stopping it give exactly these four commands, in this
    // order.
    EXPECT_EQ(commands_after(before), (std::vector<std::string>{"RS", "Me", "Qe", "Qw"}));

    before = scope->commands().size();
    EXPECT_EQ(error_of("abortslew", "ClientID=3"), 0);
    // abortslew sends a single command, waited for the same way.
    scope->wait_for_commands(before + 1, 2000ms);
    EXPECT_EQ(commands_after(before), std::vector<std::string>{"Q"});
}

// A goto from one of our clients is a slew to the Alpaca programs as well:
// they see it under way until the mount says it has stopped.
TEST_F(alpaca_on_fake_lx200, a_goto_from_another_front_end_reads_as_slewing) {
    scope->set_slew_time(600ms);
    // ours talks to our own server on port, not to the Alpaca one.
    tcp_test_client ours(port);
    ASSERT_EQ(ours.request("goto(ra=12.5,dec=42.1)"), "ok");
    // The goto's slew shows in Alpaca's slewing right after the ok. Then it must read false within
    // 60 polls of 50 ms.
    EXPECT_EQ(call("/api/v1/telescope/0/slewing")["Value"], true);
    bool stopped = false;
    for (int i = 0; i < 60 && !stopped; ++i) {
        std::this_thread::sleep_for(50ms);
        stopped = call("/api/v1/telescope/0/slewing")["Value"] == false;
    }
    EXPECT_TRUE(stopped);
}

// A program that pipelines its polls to a scope that has stopped answering
// waits one watchdog, not one per request: the first read gives up after
// 5 s and those read with it fail at once, without reaching the scope.
TEST_F(alpaca_on_fake_lx200, polls_queued_behind_a_silent_scope_fail_within_one_watchdog) {
    scope->set_silent(true);
    // seen marks the commands before the polls, so the last check counts how many of the six
    // reached the scope.
    const std::size_t seen = scope->commands().size();
    http_test_client poller(alpaca_port);
    std::string polls;
    for (int i = 0; i < 6; ++i) polls += "GET /api/v1/telescope/0/declination HTTP/1.1\r\n\r\n";
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(poller.send(polls));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each reply may wait up to 8 s, but the total since sending must also stay under 8 s. So
        // the five later polls cannot each wait their own timeout, and all six carry 0x500.
        const std::optional<http_test_response> reply = poller.response(8000ms);
        ASSERT_TRUE(reply);
        EXPECT_EQ(nlohmann::json::parse(reply->body)["ErrorNumber"], 0x500);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 8s);
    EXPECT_EQ(scope->commands().size(), seen + 1) << "only the first reached the scope";
}

TEST_F(alpaca_on_fake_lx200, a_synchronous_slew_answers_once_the_mount_has_stopped) {
    scope->set_slew_time(500ms);
    http_test_client client(alpaca_port);
    const auto sent = std::chrono::steady_clock::now();
    const std::string form = "RightAscension=3&Declination=20&ClientTransactionID=5";
    // The PUT with its body and a GET for slewing go out in one write, so the GET is already
    // queued while the slew runs.
    client.send("PUT /api/v1/telescope/0/slewtocoordinates HTTP/1.1\r\nContent-Length: " +
                std::to_string(form.size()) + "\r\n\r\n" + form +
                "GET /api/v1/telescope/0/slewing?ClientTransactionID=6 HTTP/1.1\r\n\r\n");
    const std::optional<http_test_response> slew = client.response(5000ms);
    ASSERT_TRUE(slew);
    // At least 400 ms, a margin under the 500 ms slew time, shows that the reply waited for the
    // mount.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 400ms);
    const nlohmann::json reply = nlohmann::json::parse(slew->body);
    EXPECT_EQ(reply["ClientTransactionID"], 5);
    EXPECT_EQ(reply["ErrorNumber"], 0);
    const std::optional<http_test_response> after = client.response();
    ASSERT_TRUE(after);
    EXPECT_EQ(nlohmann::json::parse(after->body)["Value"], false) << "the next request waited behind it";
}

TEST_F(alpaca_on_fake_lx200, a_refused_slew_gives_the_scopes_reason) {
    scope->refuse_slews("Object Below Horizon");
    const nlohmann::json reply =
        call("/api/v1/telescope/0/slewtocoordinatesasync", "RightAscension=1&Declination=-80");
    EXPECT_GE(reply["ErrorNumber"].get<int>(), 0x500);
    EXPECT_EQ(reply["ErrorMessage"], "Object Below Horizon");
    // After the refusal, slewing stays false: the refused slew is never marked as under way.
    EXPECT_EQ(call("/api/v1/telescope/0/slewing")["Value"], false);
}

TEST_F(alpaca_on_fake_lx200, alpaca_lx200_and_our_clients_at_once_share_the_polls_and_the_gate) {
    // An Alpaca call took control when it connected; our client may command.
    tcp_test_client ours(port);
    EXPECT_TRUE(ours.request("get_ra_dec").starts_with("ok")) << "an Alpaca call counts as play";
    // bored hands control back, so our client's next read answers fail.
    EXPECT_EQ(ours.request("bored"), "ok");
    EXPECT_EQ(ours.request("get_ra_dec"), "fail");
    EXPECT_EQ(error_of("declination", "") , 0);
    EXPECT_TRUE(ours.request("get_ra_dec").starts_with("ok")) << "the next Alpaca call takes control again";

    const std::size_t before = scope->commands().size();
    std::vector<std::thread> clients;
    // wrong is atomic because all five threads add to it.
    std::atomic<int> wrong{0};
    // Four Alpaca clients and one LX200 client poll at the same time, ten polls each: fifty in
    // all.
    for (int i = 0; i < 4; ++i)
        clients.emplace_back([&] {
            http_test_client alpaca(alpaca_port);
            for (int poll = 0; poll < 10; ++poll) {
                const std::optional<http_test_response> got = alpaca.get("/api/v1/telescope/0/rightascension");
                if (!got || got->body.find("\"ErrorNumber\":0") == std::string::npos) ++wrong;
            }
        });
    clients.emplace_back([&] {
        tcp_test_client lx200(lx200_port);
        for (int poll = 0; poll < 10; ++poll) {
            lx200.send(":GR#");
            // The LX200 answer is read as exactly nine bytes, 12:08:54# for the position set in
            // the constructor.
            if (lx200.bytes(9).value_or("") != "12:08:54#") ++wrong;
        }
    });
    // Joining every thread before the checks makes wrong and the scope's command list final.
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(wrong, 0);
    // Fifty polls within about a second: a few reads of the scope, not fifty.
    const std::vector<std::string> sent = commands_after(before);
    EXPECT_LT(std::count(sent.begin(), sent.end(), "GR"), 15);
}
