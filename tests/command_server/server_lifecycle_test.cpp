// Starting, restarting and stopping the server over real sockets: the port
// box, the address list, the client limit, and stops while requests wait.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include "platform/tcp_listener.h"
#include "tests/command_server/network_fixture.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// A port nobody listens on right now.
int free_port() {
    // Port 0 lets the system pick a free port; a non-empty result from open means failure, and -1
    // is returned.
    auto probe = make_tcp_listener();
    if (!probe->open({{"127.0.0.1", 0}}).empty()) return -1;
    const int port = probe->ports().front();
    // The probe is closed so the server can bind the same port next.
    probe->close();
    return port;
}

struct server_lifecycle : network_fixture {
    // Only the model is served here; each test chooses when and where to listen.
    void SetUp() override { serve(); }

    std::vector<std::string> log_tail(std::size_t count) {
        std::vector<std::string> lines = log_lines();
        // Fewer lines than count are returned whole.
        if (lines.size() > count) lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(count));
        return lines;
    }

    // Holds the model thread in a task until requests wait on `queued`
    // client sockets, then runs `then` there. Returns once the hold has
    // begun, so that what the test sends next waits for it.
    void hold_model_until_queued(std::size_t queued, std::function<void()> then) {
        // Shared so the flag outlives this call if the task starts late; atomic because the model
        // thread sets it while this thread reads it.
        auto held = std::make_shared<std::atomic<bool>>(false);
        loop().post([this, queued, then, held] {
            *held = true;
            // Waits at most 500 times 10 ms, about 5 s, for the sockets, and runs then even if
            // they never come.
            for (int i = 0; i < 500 && loop().readable_now() < queued; ++i) std::this_thread::sleep_for(10ms);
            if (then) then();
        });
        // Up to 500 ms for the task to begin; after that, what the test sends waits behind the
        // held model thread.
        for (int i = 0; i < 500 && !*held; ++i) std::this_thread::sleep_for(1ms);
    }
};

TEST_F(server_lifecycle, switching_on_disconnects_the_scope_and_choosing_an_address_binds_every_listed_one) {
    // A second address, so the bound lines can show one per listed address.
    network->host_addresses = [] { return std::vector<std::string>{"127.0.0.2"}; };
    const int port = free_port();
    on_model([&] {
        // Message logging is on only around the switch, so the processor's disconnect line is
        // captured once and nothing after it is.
        core->logger.message_logging = true;
        network->refresh_ip_list();
        network->enable_network_check.set_checked(true);
        core->logger.message_logging = false;
    });
    // The slew panel's disconnect action went through the processor.
    const std::vector<std::string> said = log_lines();
    EXPECT_EQ(std::count(said.begin(), said.end(), "    i said : disconnect"), 1);
    // The switch alone does not start the server: the port box is still empty, and both it and the
    // address list stay enabled for editing.
    EXPECT_FALSE(on_model([this] { return core->server_active(); }));
    EXPECT_TRUE(on_model([this] { return network->edit_port.enabled() && network->ip_combo.enabled(); }));
    EXPECT_FALSE(on_model([this] { return core->gate.local_control(); }));

    on_model([&] { network->edit_port.set_text(std::to_string(port)); });
    const std::string p = std::to_string(port);
    // Each address gets its own bound line, in list order, before the start lines.
    EXPECT_EQ(log_tail(4), (std::vector<std::string>{"Server bound to IP 127.0.0.1 on port " + p,
                                                     "Server bound to IP 127.0.0.2 on port " + p,
                                                     "Server started", "Server running"}));
    tcp_test_client client(port);
    // The server answers, but nobody has played, so the request is refused.
    EXPECT_EQ(client.request("connected"), "fail");
}

TEST_F(server_lifecycle, every_edit_of_the_port_restarts_the_server) {
    on_model([this] { network->enable_network_check.set_checked(true); });
    // An empty port text is refused with its reason and nothing listens.
    on_model([this] { network->edit_port.set_text(""); });
    EXPECT_EQ(log_tail(1), std::vector<std::string>{"Server not started : '' is not a valid integer value"});
    EXPECT_FALSE(on_model([this] { return core->server_active(); }));

    const int first = free_port();
    on_model([&] { network->edit_port.set_text(std::to_string(first)); });
    EXPECT_EQ(log_tail(3), (std::vector<std::string>{"Server bound to IP 127.0.0.1 on port " + std::to_string(first),
                                                     "Server started", "Server running"}));
    tcp_test_client on_first(first);
    EXPECT_EQ(on_first.request("connected"), "fail");

    const int second = free_port();
    on_model([&] { network->edit_port.set_text(std::to_string(second)); });
    // A new port stops the old server first; its client is closed and the old port takes no more
    // connections.
    EXPECT_EQ(log_tail(4), (std::vector<std::string>{"Server stopped",
                                                     "Server bound to IP 127.0.0.1 on port " + std::to_string(second),
                                                     "Server started", "Server running"}));
    EXPECT_TRUE(on_first.closed_within());
    EXPECT_FALSE(tcp_test_client(first).connected());
    tcp_test_client on_second(second);
    EXPECT_EQ(on_second.request("connected"), "fail");
}

// How many clients the status log's refusal lines count, and in how many lines.
std::pair<std::size_t, std::size_t> refusals(const std::vector<std::string>& lines) {
    // One refused client gives the first form; several in one line give the second, with their
    // number captured.
    static const std::regex one("Client refused : 64 clients connected already");
    static const std::regex many("Clients refused : ([0-9]+) \\(64 clients connected already\\)");
    std::size_t clients = 0, count = 0;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_match(line, one)) clients += 1;
        else if (std::regex_match(line, match, many)) clients += std::stoul(match[1]);
        else continue;
        ++count;
    }
    return {clients, count};
}

TEST_F(server_lifecycle, clients_past_the_64th_are_turned_away_and_counted_in_one_line_a_second_at_most) {
    const int port = listen();
    std::vector<std::unique_ptr<tcp_test_client>> clients;
    for (int i = 0; i < 64; ++i) {
        clients.push_back(std::make_unique<tcp_test_client>(port));
        // "bored" fails as nobody plays, but the reply proves the server took this client.
        ASSERT_EQ(clients.back()->request("bored"), "fail") << i;
    }
    tcp_test_client refused(port);
    // The 65th client gets no reply within 2 s and is then closed.
    EXPECT_EQ(refused.line(2000ms), std::nullopt);
    EXPECT_TRUE(refused.closed_within());
    EXPECT_TRUE(eventually([this] { return log_lines().back() == "Client refused : 64 clients connected already"; }));

    // A flood of connects is counted whole, in a line a second.
    constexpr std::size_t flood = 300;
    const auto start = std::chrono::steady_clock::now();
    // Each of the 300 clients waits for its own close, so the refusals come one after another.
    for (std::size_t i = 0; i < flood; ++i) tcp_test_client(port).closed_within();
    EXPECT_TRUE(eventually([&] { return refusals(log_lines()).first == 1 + flood; }));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    // At most one line per elapsed second, with three lines of slack.
    EXPECT_LE(refusals(log_lines()).second, std::size_t(3 + seconds.count()));

    // A place that comes free is taken again.
    clients.front()->close();
    // The freed place may take a moment to be seen, so connects are retried until one is served.
    EXPECT_TRUE(eventually([&] { return tcp_test_client(port).request("bored") == "fail"; }));
    // The clients already connected are unaffected.
    EXPECT_EQ(clients.back()->request("bored"), "fail");
}

TEST_F(server_lifecycle, switching_off_while_requests_wait_for_the_model_thread_ends_them_all) {
    const int port = listen();
    tcp_test_client a(port), b(port), c(port);
    a.request("play");
    // The switch runs on the model thread only after all three requests wait, so the server stops
    // with all of them unanswered.
    hold_model_until_queued(3, [this] { network->enable_network_check.set_checked(false); });
    a.send("get_ra_dec\r\n");
    b.send("get_info\r\n");
    c.send("connected\r\n");
    EXPECT_TRUE(a.closed_within());
    EXPECT_TRUE(b.closed_within());
    EXPECT_TRUE(c.closed_within());
    // Neither the server nor the claim survives the stop.
    EXPECT_FALSE(on_model([this] { return core->server_active() || core->gate.client_playing(); }));
}

TEST_F(server_lifecycle, a_client_gone_before_its_reply_disturbs_nobody) {
    const int port = listen();
    tcp_test_client leaving(port), staying(port);
    staying.request("play");
    // The leaving client closes while its request is queued, so its reply has no socket to go to.
    hold_model_until_queued(1, [&] { leaving.close(); });
    leaving.send("get_ra_dec\r\n");
    // The other client is still served normally after that.
    EXPECT_EQ(staying.request("get_ra_dec"), "ok=(ra=12.1483333333333,dec=42.1497222222222)");
    EXPECT_TRUE(on_model([this] { return core->server_active(); }));
}

} // namespace
