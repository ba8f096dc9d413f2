// The stream server out of file descriptors, over real sockets: a child
// process serves with a descriptor limit that leaves room for a few clients.
// The next client waits without the loop spinning (measured as the child's
// CPU time), the shortage is said once, and the waiting client is served as
// soon as another leaves.
#include "command_server/stream_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "tests/fixtures/tcp_test_client.h"

namespace {

using namespace std::chrono_literals;

int highest_open_descriptor() {
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    return highest;
}

void say(int report, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(report, text.data(), text.size()) < 0) ::_exit(3);
}

// Leaves room for `room` more descriptors: the free numbers below the
// highest open one are taken first.
void limit_descriptors(int room) {
    const int highest = highest_open_descriptor();
    for (int spare = ::dup(0); spare >= 0 && spare < highest; spare = ::dup(0)) {
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = rlim_t(highest + 1 + room);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(2);
}

// The child: an echo server whose notices and port go to `report`; it runs
// until it is killed. The request "limit" lowers its descriptor limit: only
// once a client has been served, because the sanitizers need descriptors of
// their own the first time they check each kind of object.
[[noreturn]] void serve_with_few_descriptors(int report) {
    steady_clock_source clock;
    event_loop loop(clock);
    stream_server server(loop, stream_limits{},
                         {.request = [](stream_client, const std::string& request) {
                              if (request == "limit") limit_descriptors(3);
                              return stream_answer{.bytes = request + "\r\n"};
                          },
                          .notice = [report](const std::string& why) { say(report, why); }});
    if (!server.start({{"127.0.0.1", 0}}).empty()) ::_exit(1);
    say(report, "port " + std::to_string(server.ports().at(0)));
    loop.run();
    ::_exit(0);
}

// The child's lines as they come, with bounded waits.
class report_reader {
public:
    explicit report_reader(int fd) : fd_(fd) {}
    std::optional<std::string> line(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const std::size_t end = seen_.find('\n');
            if (end != std::string::npos) {
                std::string line = seen_.substr(0, end);
                seen_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0) return std::nullopt;
            char buffer[512];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) return std::nullopt;
            seen_.append(buffer, std::size_t(got));
        }
    }

private:
    int fd_;
    std::string seen_;
};

// Ends the child (by its id) and closes its report however the test ends.
struct child_process {
    pid_t pid;
    int report;
    ~child_process() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(report);
    }
};

// User and system time the process has used, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which ends with the last ")".
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> field((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 here.
    return double(std::stoll(field.at(11)) + std::stoll(field.at(12))) / double(::sysconf(_SC_CLK_TCK));
}

TEST(descriptor_limit, a_client_past_the_limit_waits_without_a_spin_is_said_once_and_is_served_when_one_leaves) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_ends[0]);
        serve_with_few_descriptors(pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    const child_process ended_at_the_end{child, pipe_ends[0]};
    report_reader report(pipe_ends[0]);

    const std::optional<std::string> first = report.line(10s);
    ASSERT_TRUE(first && first->starts_with("port ")) << first.value_or("(nothing)");
    const int port = std::stoi(first->substr(5));

    // Clients are served until the descriptors run out; the next one waits.
    std::vector<std::unique_ptr<tcp_test_client>> served;
    served.push_back(std::make_unique<tcp_test_client>(port));
    served.back()->send("limit\r\n");
    ASSERT_EQ(served.back()->line(5s), "limit");
    std::unique_ptr<tcp_test_client> waiting;
    for (int i = 0; i < 8 && !waiting; ++i) {
        auto client = std::make_unique<tcp_test_client>(port);
        client->send("hello " + std::to_string(i) + "\r\n");
        if (client->line(1500ms) == "hello " + std::to_string(i)) served.push_back(std::move(client));
        else waiting = std::move(client);
    }
    ASSERT_TRUE(waiting) << "the limit was never reached";
    ASSERT_FALSE(served.empty());
    const std::optional<std::string> notice = report.line(5s);
    EXPECT_TRUE(notice && notice->starts_with("Clients wait : no file descriptor is left")) << notice.value_or("");

    // Idle while it waits: a loop that spun would use the whole window.
    const double before = cpu_seconds(child);
    std::this_thread::sleep_for(2s);
    EXPECT_LT(cpu_seconds(child) - before, 0.25);
    EXPECT_EQ(report.line(0ms), std::nullopt); // said once

    // A client leaves: the waiting one is taken and answered.
    served.front()->close();
    EXPECT_EQ(waiting->line(5s), "hello " + std::to_string(served.size() - 1));
}

} // namespace
