// The model thread's loop: posted tasks, waiting for a task from another
// thread, release at quit, watched descriptors, and errors that must not
// stop the loop.
#include "loop/event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "loop/timer.h"
#include "platform/udp_socket.h"

namespace {

// One call to the error handler: its message and where the failure came from.
struct reported {
    std::string what;
    error_source source;
};

// The loop is started on no thread here, so the test thread is its model thread. Tests drive it
// with run_pending or run.
struct event_loop_test : ::testing::Test {
    manual_clock clock;
    event_loop loop{clock};
    std::vector<reported> errors;

    event_loop_test() {
        loop.set_error_handler([this](const std::string& what, error_source source) {
            errors.push_back({what, source});
        });
    }

    // Busy-waits until tasks posted from other threads are in the queue, so the test acts only
    // after they arrive.
    void wait_until_queued(std::size_t count) {
        while (loop.queued() < count) std::this_thread::yield();
    }
};

// Three threads post 200 tasks each before any run. run_pending then runs all 600 on the test
// thread. Each thread's values come back 0..199 in order. How the threads interleave is not
// checked.
TEST_F(event_loop_test, tasks_posted_from_several_threads_all_run_in_each_threads_order) {
    constexpr int per_thread = 200;
    std::vector<std::vector<int>> seen(3);
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) loop.post([&seen, t, i] { seen[t].push_back(i); });
        });
    for (auto& poster : posters) poster.join();

    EXPECT_EQ(loop.run_pending(), 3u * per_thread);
    for (const auto& one : seen) {
        ASSERT_EQ(one.size(), std::size_t(per_thread));
        for (int i = 0; i < per_thread; ++i) EXPECT_EQ(one[i], i);
    }
}

// The thread that starts the loop on another must not run a task in place
// in the moment before that thread has begun: the two would run at once.
TEST_F(event_loop_test, a_task_waited_for_at_once_runs_on_the_thread_started_for_the_loop) {
    // The check is repeated 20 times to give the start-up race room to show. run_and_wait is
    // called at once after the thread is created, and must still run the task on that thread.
    for (int i = 0; i < 20; ++i) {
        event_loop fresh(clock);
        std::thread::id after_run_on;
        std::thread model = fresh.run_on_own_thread([&] { after_run_on = std::this_thread::get_id(); });
        const std::thread::id started = model.get_id();
        const task_result<std::thread::id> ran = fresh.run_and_wait([] { return std::this_thread::get_id(); });
        ASSERT_EQ(ran.outcome, task_outcome::done);
        EXPECT_EQ(*ran.value, started);
        fresh.quit();
        model.join();
        EXPECT_EQ(after_run_on, started);
    }
}

// on_model_thread is a plain int, so 4 clients × 50 calls = 200 correct answers relies on each
// task running on the model thread, one at a time.
TEST_F(event_loop_test, run_serves_waiting_threads_until_quit) {
    int on_model_thread = 0; // touched only by tasks, so only by the model thread
    std::thread model = loop.run_on_own_thread();

    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int c = 0; c < 4; ++c)
        clients.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const task_result<int> result = loop.run_and_wait([&] { return ++on_model_thread; });
                if (result.outcome == task_outcome::done && result.value && *result.value > 0) ++answered;
            }
        });
    for (auto& client : clients) client.join();
    EXPECT_EQ(answered.load(), 200);

    // With a task that returns nothing, run_and_wait gives the task_outcome directly. The check
    // inside runs on the model thread.
    const task_outcome last = loop.run_and_wait([&] { EXPECT_EQ(on_model_thread, 200); });
    EXPECT_EQ(last, task_outcome::done);
    loop.quit();
    model.join();
    // After quit and join, post refuses new tasks by returning false.
    EXPECT_FALSE(loop.post([] {}));
}

// The waiter blocks in run_and_wait until quit releases it with stopped. The queued task is
// dropped: the later run_pending does not run it.
TEST_F(event_loop_test, quit_releases_a_waiter_whose_task_is_queued_and_the_task_never_runs) {
    bool ran = false;
    auto waiter = std::async(std::launch::async, [&] { return loop.run_and_wait([&] { ran = true; }); });
    wait_until_queued(1);
    loop.quit();
    EXPECT_EQ(waiter.get(), task_outcome::stopped);
    loop.run_pending();
    EXPECT_FALSE(ran);
    // And a request made after the quit is refused at once.
    auto late = std::async(std::launch::async, [&] { return loop.run_and_wait([] { return 1; }); });
    EXPECT_EQ(late.get().outcome, task_outcome::stopped);
}

// The test thread is the model thread here, so the task runs directly and nothing is queued.
TEST_F(event_loop_test, waiting_on_the_model_thread_runs_the_task_in_place) {
    const task_result<std::string> result = loop.run_and_wait([] { return std::string("ok"); });
    EXPECT_EQ(result.outcome, task_outcome::done);
    EXPECT_EQ(result.value, "ok");
    EXPECT_EQ(loop.queued(), 0u);
}

// The three posts are queued before the request, so errors arrive in queue order. An exception
// that is not a std::exception is reported as "unknown error". A failing request returns failed
// with no value, and it is also reported with source request.
TEST_F(event_loop_test, errors_are_reported_with_their_source_and_the_loop_goes_on) {
    bool later_ran = false;
    loop.post([] { throw std::runtime_error("handler broke"); });
    loop.post([] { throw 42; });
    loop.post([&] { later_ran = true; });
    auto request = std::async(std::launch::async, [&] {
        return loop.run_and_wait([]() -> int { throw std::runtime_error("bad request"); });
    });
    wait_until_queued(4);
    loop.run_pending();

    const task_result<int> failed = request.get();
    EXPECT_EQ(failed.outcome, task_outcome::failed);
    EXPECT_FALSE(failed.value);
    EXPECT_TRUE(later_ran);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].what, "handler broke");
    EXPECT_EQ(errors[0].source, error_source::task);
    EXPECT_EQ(errors[1].what, "unknown error");
    EXPECT_EQ(errors[2].what, "bad request");
    EXPECT_EQ(errors[2].source, error_source::request);
}

// An exception from the error handler itself does not escape run_pending, so the following task
// still runs.
TEST_F(event_loop_test, a_failing_error_handler_does_not_stop_the_loop) {
    loop.set_error_handler([](const std::string&, error_source) { throw std::runtime_error("log full"); });
    bool later_ran = false;
    loop.post([] { throw std::runtime_error("first"); });
    loop.post([&] { later_ran = true; });
    loop.run_pending();
    EXPECT_TRUE(later_ran);
}

// Both ends of a local stream socket, closed at the end.
struct socket_pair {
    // The tests read from ends[0] and write to ends[1]. Non-blocking mode keeps take from hanging
    // when nothing is waiting.
    int ends[2] = {-1, -1};
    socket_pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0); }
    ~socket_pair() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    void send(const std::string& bytes) const { EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Reads at most 64 bytes. No data, an error or a closed end all give an empty string.
    std::string take() const {
        char buffer[64];
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        return got > 0 ? std::string(buffer, std::size_t(got)) : std::string();
    }
};

// A handler that serves a queue of its own (ten requests of 10 ms each) and
// stops when it sees urgent(): an urgent timer that falls due cuts its turn
// short and ticks at once; an ordinary one due earlier waits for that cut.
TEST_F(event_loop_test, an_urgent_timer_ticks_as_soon_as_it_is_due_and_an_ordinary_one_after_the_turn) {
    // Traced: requests start at 0, 10 and 20 ms. Before the fourth, the clock reads 30 ms, so the
    // urgent timer (due at 25) makes urgent() true and the turn ends with served at 3. The
    // ordinary timer was due at 15 but waited; it ticks after that cut, also at 3. call_again then
    // serves the remaining seven.
    socket_pair pair;
    int served = 0, served_at_urgent = -1, served_at_ordinary = -1;
    timer stop_in_time(loop, "stop_in_time"), poll(loop, "poll");
    stop_in_time.urgent = true;
    stop_in_time.set_interval(25);
    stop_in_time.on_timer = [&] {
        served_at_urgent = served;
        stop_in_time.stop();
    };
    poll.set_interval(15);
    poll.on_timer = [&] {
        served_at_ordinary = served;
        poll.stop();
    };
    // id is declared first so the handler captures it by reference and sees the value that watch
    // returns.
    event_loop::watch_id id = 0;
    id = loop.watch(pair.ends[0], true, false, [&](io_ready) {
        for (; served < 10; ++served) {
            if (loop.urgent()) return loop.call_again(id);
            clock.advance(milliseconds(10));
        }
        loop.quit();
    });
    stop_in_time.start();
    poll.start();
    pair.send("x");
    loop.run();
    EXPECT_EQ(served, 10);
    EXPECT_EQ(served_at_urgent, 3);
    EXPECT_EQ(served_at_ordinary, 3);
}

// A real clock is used here. The model thread sleeps until a readable socket, a posted task or the
// 5 ms timer wakes it. The timer is started by a posted task, so it is armed on the model thread.
TEST(event_loop_io, a_ready_descriptor_a_posted_task_and_a_timer_each_wake_a_sleeping_loop) {
    steady_clock_source real;
    event_loop loop(real);
    socket_pair pair;
    std::string got;
    std::thread::id served_on;
    int ticks = 0;
    timer beat(loop);
    beat.set_interval(5);
    beat.on_timer = [&] {
        // Three ticks: the sleep is bounded by the timer, not by traffic.
        if (++ticks == 3) beat.stop();
    };
    loop.watch(pair.ends[0], true, false, [&](io_ready ready) {
        EXPECT_TRUE(ready.readable);
        got += pair.take();
        served_on = std::this_thread::get_id();
        if (got == "ab") loop.post([&] { loop.quit(); });
    });
    loop.post([&] { beat.start(); });
    std::thread model = loop.run_on_own_thread();
    pair.send("a");
    while (loop.run_and_wait([&] { return got; }).value != "a") std::this_thread::yield();
    while (loop.run_and_wait([&] { return ticks; }).value != 3) std::this_thread::yield();
    // "b" is sent only after three ticks, so those ticks must have woken the loop with no traffic.
    // The handler posts quit once it has "ab".
    pair.send("b");
    const std::thread::id model_id = model.get_id();
    model.join();
    EXPECT_EQ(got, "ab");
    EXPECT_EQ(served_on, model_id);
    EXPECT_EQ(ticks, 3);
}

// Both sockets bind to loopback on port 0, which lets the system choose the port. The handler
// loops until receive_from yields no sender, echoes each datagram with "seen ", and quits once it
// has "ab".
TEST(event_loop_io, a_watched_udp_socket_is_served_its_datagrams_on_the_model_thread) {
    steady_clock_source real;
    event_loop loop(real);
    const auto server = make_udp_socket(), client = make_udp_socket();
    ASSERT_EQ(server->open("127.0.0.1", 0), "");
    ASSERT_EQ(client->open("127.0.0.1", 0), "");
    std::string got;
    ASSERT_NE(loop.watch(server->descriptor(), true, false, [&](io_ready) {
        std::string datagram;
        while (const std::optional<udp_peer> sender = server->receive_from(datagram)) {
            got += datagram;
            server->send_to(*sender, "seen " + datagram);
        }
        if (got == "ab") loop.quit();
    }), 0u);
    std::thread model = loop.run_on_own_thread();
    client->send_to({"127.0.0.1", server->port()}, "a");
    client->send_to({"127.0.0.1", server->port()}, "b");
    model.join();
    EXPECT_EQ(got, "ab");
    std::string answer;
    pollfd watched{client->descriptor(), POLLIN, 0};
    // The echo was sent on the model thread before quit, so the client waits up to 5 seconds for
    // it. The first reply is "seen a".
    ASSERT_EQ(::poll(&watched, 1, 5000), 1);
    ASSERT_TRUE(client->receive_from(answer));
    EXPECT_EQ(answer, "seen a");
}

// Both sockets are readable before the run starts. Whichever is served first reads its byte,
// unwatches the other, and asks to be called again. On that second call it unwatches itself and
// quits. So there are two calls in all, both on one side.
TEST_F(event_loop_test, call_again_serves_once_more_and_an_unwatched_descriptor_is_never_served) {
    socket_pair pairs[2];
    int calls[2] = {0, 0};
    event_loop::watch_id ids[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // Whichever is served first takes its input, silences the other in
        // the same turn, and asks to be called again.
        ids[i] = loop.watch(pairs[i].ends[0], true, false, [&, i](io_ready) {
            if (++calls[i] == 1) {
                pairs[i].take();
                loop.unwatch(ids[1 - i]);
                loop.call_again(ids[i]);
            } else {
                loop.unwatch(ids[i]);
                loop.quit();
            }
        });
        pairs[i].send("x");
    }
    EXPECT_EQ(loop.readable_now(), 2u);

    // Should call_again fail, nothing would end the run: end it after a while.
    std::promise<void> ended;
    // The guard ends a run that would never stop. If run returns first, the promise releases the
    // guard at once.
    std::thread guard([&, over = ended.get_future()] {
        if (over.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) loop.quit();
    });
    loop.run();
    ended.set_value();
    guard.join();
    EXPECT_EQ(calls[0] + calls[1], 2);
    EXPECT_TRUE(calls[0] == 0 || calls[1] == 0);
}

} // namespace
