// The stream server alone on a loop of its own, over real sockets on
// 127.0.0.1, with handlers of the tests' own: answers held and sent later,
// bytes pushed unasked, a close after an answer, limits of each server, a
// late answer to a client that has gone, and the turn a long request or a
// stop request ends.
#include "command_server/stream_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "tests/fixtures/tcp_test_client.h"

namespace {

using namespace std::chrono_literals;

struct stream_server_test : ::testing::Test {
    steady_clock_source clock;
    event_loop loop{clock};
    std::thread model;
    // Model thread only.
    std::vector<std::pair<stream_client, std::string>> requests;
    std::vector<stream_client> opened, closed;
    std::size_t refused = 0;
    // Destroyed once the model thread has stopped.
    std::vector<std::unique_ptr<stream_server>> servers;

    ~stream_server_test() override {
        if (model.joinable()) {
            loop.quit();
            model.join();
        }
    }

    // A server whose handler records each request and answers it with `answer`.
    stream_server* make_server(stream_limits limits, std::function<stream_answer(const std::string&)> answer) {
        return servers.emplace_back(std::make_unique<stream_server>(
            loop, limits,
            stream_server::hooks{
                .request =
                    [this, answer](stream_client client, const std::string& request) {
                        requests.emplace_back(client, request);
                        return answer(request);
                    },
                .refused = [this](std::size_t count) { refused = count; },
                .opened = [this](stream_client client) { opened.push_back(client); },
                .closed = [this](stream_client client) { closed.push_back(client); }})).get();
    }

    template <class F>
    auto on_model(F&& f) {
        auto result = loop.run_and_wait(std::forward<F>(f));
        EXPECT_EQ(result.outcome, task_outcome::done);
        return *result.value;
    }

    int start(stream_server& server) {
        if (!model.joinable()) model = loop.run_on_own_thread();
        return on_model([&server] {
            server.start({{"127.0.0.1", 0}});
            return server.ports().at(0);
        });
    }

    // The client of the n-th request served, once it has come.
    stream_client client_of(std::size_t n) {
        for (int i = 0; i < 5000; ++i) {
            const auto found = on_model([&] { return requests.size() > n ? requests[n].first : stream_client(0); });
            if (found != 0) return found;
            std::this_thread::sleep_for(1ms);
        }
        return 0;
    }
};

stream_answer echo_or_hold(const std::string& request) {
    if (request == "slow") return {.next = stream_answer::then::hold};
    return {.bytes = request + "\r\n"};
}

TEST_F(stream_server_test, a_held_request_is_answered_later_and_the_requests_behind_it_wait_their_turn) {
    const auto server = make_server({}, echo_or_hold);
    const int port = start(*server);
    tcp_test_client client(port), other(port);
    client.send("slow\r\nfast\r\n");
    const stream_client held = client_of(0);
    ASSERT_NE(held, 0u);
    // Others are served meanwhile; the held client is not, nor answered.
    other.send("other\r\n");
    EXPECT_EQ(other.line(), "other");
    EXPECT_TRUE(client.silent_for(50ms));

    // A push goes out at once, before the answer it does not wait for.
    EXPECT_TRUE(on_model([&] { return server->send(held, "pushed\r\n"); }));
    EXPECT_EQ(client.line(), "pushed");
    on_model([&] {
        server->send(held, "slow done\r\n");
        server->resume(held);
        return 0;
    });
    EXPECT_EQ(client.line(), "slow done");
    EXPECT_EQ(client.line(), "fast");
}

TEST_F(stream_server_test, bytes_pushed_unasked_reach_a_client_that_never_sent_a_request) {
    const auto server = make_server({}, echo_or_hold);
    const int port = start(*server);
    tcp_test_client client(port);
    stream_client key = 0;
    for (int i = 0; i < 5000 && key == 0; ++i) {
        key = on_model([this] { return opened.empty() ? stream_client(0) : opened.front(); });
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_NE(key, 0u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(on_model([&] { return server->send(key, "position\r\n"); }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.line(), "position");
    client.send("asked\r\n");
    EXPECT_EQ(client.line(), "asked");
}

TEST_F(stream_server_test, an_answer_that_closes_is_written_whole_and_nothing_after_it_is_served) {
    const std::string bad_request = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
    const auto server = make_server({}, [&](const std::string& request) {
        if (request == "bad") return stream_answer{.bytes = bad_request, .next = stream_answer::then::close};
        return echo_or_hold(request);
    });
    const int port = start(*server);
    tcp_test_client client(port);
    client.send("first\r\nbad\r\nnever\r\n");
    EXPECT_EQ(client.bytes(7 + bad_request.size()), "first\r\n" + bad_request);
    EXPECT_TRUE(client.closed_within());
    EXPECT_EQ(on_model([this] { return requests.size(); }), 2u);
    EXPECT_EQ(on_model([this] { return closed.size(); }), 1u);
}

TEST_F(stream_server_test, each_server_keeps_its_own_limits) {
    const auto small = make_server({.max_clients = 1, .max_request = 8}, echo_or_hold);
    const auto ours = make_server({}, echo_or_hold);
    const int small_port = start(*small), our_port = start(*ours);

    tcp_test_client first(small_port);
    first.send("12345678\r\n"); // at its server's line limit
    EXPECT_EQ(first.line(), "12345678");
    tcp_test_client second(small_port);
    EXPECT_TRUE(second.closed_within());
    EXPECT_EQ(on_model([this] { return refused; }), 1u);
    tcp_test_client mine(our_port), also_mine(our_port);
    mine.send("123456789\r\n");
    EXPECT_EQ(mine.line(), "123456789");
    also_mine.send("fine\r\n");
    EXPECT_EQ(also_mine.line(), "fine");

    first.send("123456789\r\n"); // one character over its server's line limit
    EXPECT_TRUE(first.closed_within());
    EXPECT_EQ(on_model([&] { return small->clients(); }), 0u);
    EXPECT_EQ(on_model([&] { return ours->clients(); }), 2u);
}

TEST_F(stream_server_test, a_late_answer_to_a_client_gone_meanwhile_is_dropped_and_its_key_never_comes_back) {
    const auto server = make_server({}, echo_or_hold);
    const int port = start(*server);
    stream_client gone = 0;
    {
        tcp_test_client client(port);
        client.send("slow\r\n");
        gone = client_of(0);
        ASSERT_NE(gone, 0u);
        client.reset();
    }
    for (int i = 0; i < 5000 && on_model([&] { return server->connected(gone); }); ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(on_model([this] { return closed; }), std::vector<stream_client>{gone});
    on_model([&] {
        EXPECT_FALSE(server->send(gone, "too late\r\n"));
        server->resume(gone);
        server->close_after_output(gone);
        return 0;
    });

    tcp_test_client next(port);
    next.send("fast\r\n");
    EXPECT_EQ(next.line(), "fast");
    EXPECT_GT(client_of(1), gone);
}

// A handler that takes its time: it holds the model thread until the test
// has released as many requests as it has started, and at least `least`.
struct slow_handler {
    std::atomic<int> started{0};
    std::atomic<int> released{0};

    stream_answer operator()(const std::string& request, std::chrono::milliseconds least) {
        const int n = ++started;
        const auto began = std::chrono::steady_clock::now();
        // Bounded, so that a failing test still ends.
        while ((released < n || std::chrono::steady_clock::now() - began < least) &&
               std::chrono::steady_clock::now() - began < 10s)
            std::this_thread::sleep_for(1ms);
        return {.bytes = request + "\r\n"};
    }

    bool wait_started(int n) const {
        for (int i = 0; i < 5000 && started < n; ++i) std::this_thread::sleep_for(1ms);
        return started >= n;
    }
};

TEST_F(stream_server_test, a_request_longer_than_a_turn_is_answered_at_once_and_others_come_before_the_next) {
    slow_handler slow;
    const auto server = make_server({.turn_time = 5ms}, [&](const std::string& request) {
        return request.starts_with("slow") ? slow(request, 10ms) : stream_answer{.bytes = request + "\r\n"};
    });
    const int port = start(*server);
    tcp_test_client pipelining(port), other(port);
    pipelining.send("slow 1\r\nslow 2\r\n");
    ASSERT_TRUE(slow.wait_started(1));
    other.send("fast\r\n");
    slow.released = 1;
    EXPECT_EQ(pipelining.line(), "slow 1");
    EXPECT_EQ(other.line(), "fast"); // while slow 2 is held
    slow.released = 2;
    EXPECT_EQ(pipelining.line(), "slow 2");
}

// A stop request comes from another thread while a request is served: it
// runs after that request and before the client's next, however long the
// turn may be.
TEST_F(stream_server_test, an_urgent_task_runs_after_the_request_in_hand_and_before_those_queued) {
    slow_handler slow;
    const auto server = make_server({.turn_time = 60s}, [&](const std::string& request) {
        return request == "wait" ? slow(request, 0ms) : stream_answer{.bytes = request + "\r\n"};
    });
    const int port = start(*server);
    tcp_test_client client(port);
    client.send("wait\r\none\r\ntwo\r\n");
    ASSERT_TRUE(slow.wait_started(1));
    std::atomic<int> urgent_saw{-1}, ordinary_saw{-1};
    loop.post([&] { ordinary_saw = urgent_saw.load(); });
    loop.post_urgent([&] { urgent_saw = int(requests.size()); });
    slow.released = 1;
    EXPECT_EQ(client.line(), "wait");
    EXPECT_EQ(client.line(), "one");
    EXPECT_EQ(urgent_saw, 1);
    // Ahead of the task queued before it.
    EXPECT_EQ(ordinary_saw, 1);
}

} // namespace
