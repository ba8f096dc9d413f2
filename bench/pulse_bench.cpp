// How late a guide pulse's stop reaches the scope: 200 timed pulses of 50 to
// 1000 ms from one of our clients, to the whole program, whose scope is the
// fake LX200 pacing its bytes at 9600 baud; the lateness is measured at the
// fake, from the move's arrival to the stop's, less the duration asked.
// Each series runs first alone, then while four Alpaca programs poll
// rightascension and ispulseguiding, four LX200 programs poll ":GR#:GD#"
// and four of our clients "get_ra_dec" every 50 ms; and each the
// way the server keeps deadlines, then the naive way (every operation
// starts whatever the deadline, so the stop waits for a poll on the line).
// Target: kept deadlines under load, p99 under 10 ms and max under 25 ms.
// The model thread and the fake's thread run at a real-time priority where
// the system allows it, so that other programs' load stays out of the figures.
// What no priority keeps out is time the machine's host took from this one
// (a virtual machine paused): each series says how much, as "steal".
//   pulse_bench [PULSES]
// With PULSE_BENCH_EACH set, each pulse's lateness is printed, with how late
// the program's own timer ran (from the status log, whose IO messages are
// then on: they cost the model thread a little).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/program.h"
#include "tests/fixtures/fake_lx200.h"
#include "tests/fixtures/http_test_client.h"
#include "tests/fixtures/tcp_test_client.h"

#include <pthread.h>
#include <sched.h>
#include <stdlib.h>

namespace {

using namespace std::chrono;

struct series_figures {
    double p50 = 0, p99 = 0, max = 0, min = 0;
    int missing = 0;      // a stop that never came
    int polls = 0;        // our clients' reads answered
    int polls_failed = 0; // refused or failed
};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

// The lateness of the stop after `from`, in ms; none when it never came.
std::optional<double> lateness(const fake_lx200& scope, std::size_t from, const std::string& move,
                               const std::string& stop, int asked) {
    const std::vector<fake_lx200::timed_command> all = scope.timed_commands(from);
    const auto start = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.text == move; });
    if (start == all.end()) return std::nullopt;
    const auto end = std::find_if(start, all.end(), [&](const auto& c) { return c.text == stop; });
    if (end == all.end()) return std::nullopt;
    return duration<double, std::milli>(end->at - start->at).count() - asked;
}

// The status log's lines "pulse … : stopped (deadline, N ms late)", as the
// model thread writes them; and for each failure, the reads before it (a
// poll that fails has mostly had its answer cut short).
struct stop_lines {
    std::mutex mutex;
    std::string last;
    std::vector<std::string> recent; // model thread only

    void take(const std::string& line) {
        for (const char* telling : {"read cut at", "not sent :", "fail :", "bytes dropped", "Read : "})
            if (line.find(telling) != std::string::npos) {
                recent.push_back(line);
                if (recent.size() > 12) recent.erase(recent.begin());
                if (std::string_view(telling) == "fail :")
                    for (const std::string& before : recent) std::printf("  status log: %s\n", before.c_str());
            }
        if (line.find(": stopped (deadline") == std::string::npos) return;
        std::lock_guard lock(mutex);
        last = line.substr(line.find_first_not_of(' '));
    }
    std::string taken() {
        std::lock_guard lock(mutex);
        return std::exchange(last, {});
    }
};

struct bench {
    fake_lx200& scope;
    orb_program& program;
    int port;
    int lx200_port;
    int alpaca_port;
    stop_lines* stops; // only when each pulse is printed

    series_figures run(int pulses, bool load, bool keep_deadlines) {
        program.kit().loop().run_and_wait([&] { program.comms->pulses.keep_deadlines = keep_deadlines; });
        series_figures figures;
        std::atomic<bool> polling{load};
        std::atomic<int> answered{0}, failed{0};
        std::vector<std::thread> pollers;
        for (int i = 0; load && i < 4; ++i) {
            pollers.emplace_back([&] {
                http_test_client guider(alpaca_port);
                while (polling) {
                    guider.get("/api/v1/telescope/0/rightascension", milliseconds(2000));
                    guider.get("/api/v1/telescope/0/ispulseguiding", milliseconds(2000));
                    std::this_thread::sleep_for(milliseconds(50));
                }
            });
            pollers.emplace_back([&] {
                tcp_test_client planetarium(lx200_port);
                while (polling) {
                    planetarium.send(":GR#:GD#");
                    planetarium.bytes(19, milliseconds(2000));
                    std::this_thread::sleep_for(milliseconds(50));
                }
            });
            pollers.emplace_back([&] {
                tcp_test_client ours(port);
                while (polling) {
                    const std::string reply = ours.request("get_ra_dec");
                    (reply.starts_with("ok=") ? answered : failed)++;
                    if (stops && !reply.starts_with("ok=")) std::printf("  a poll of ours failed: %s\n", reply.c_str());
                    std::this_thread::sleep_for(milliseconds(50));
                }
            });
        }
        tcp_test_client guider(port);
        std::mt19937 random(24);
        std::uniform_int_distribution<int> durations(50, 1000);
        std::vector<double> late;
        for (int i = 0; i < pulses; ++i) {
            const int duration = durations(random);
            const bool north = i % 2 == 0;
            const std::size_t before = scope.command_count();
            const std::string direction = north ? "north" : "east";
            if (guider.request("pulse_guide(direction=" + direction + ",duration=" + std::to_string(duration) + ")") !=
                "ok") {
                ++figures.missing;
                continue;
            }
            // PHD2's rhythm: poll until the pulse is over, then the next.
            while (guider.request("guiding") != "ok=(north_south=false,east_west=false)")
                std::this_thread::sleep_for(milliseconds(5));
            // The stop's bytes cross the line and the fake reads them.
            std::optional<double> l;
            for (int wait = 0; wait < 200 && !l; ++wait) {
                l = lateness(scope, before, north ? "Mn" : "Me", north ? "Qn" : "Qe", duration);
                if (!l) std::this_thread::sleep_for(milliseconds(10));
            }
            if (l && stops) std::printf("  %s %d ms: %.1f   %s\n", direction.c_str(), duration, *l, stops->taken().c_str());
            if (l)
                late.push_back(*l);
            else
                ++figures.missing;
        }
        polling = false;
        for (std::thread& t : pollers) t.join();
        figures.p50 = percentile(late, 0.5);
        figures.p99 = percentile(late, 0.99);
        figures.max = late.empty() ? 0 : *std::max_element(late.begin(), late.end());
        figures.min = late.empty() ? 0 : *std::min_element(late.begin(), late.end());
        figures.polls = answered;
        figures.polls_failed = failed;
        return figures;
    }
};

// The time, in ms, the host has taken from this machine since it started:
// the "steal" of /proc/stat's first line (every core's, summed), in
// hundredths of a second.
long long stolen_ms() {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    long long field = 0, steal = 0;
    stat >> cpu;
    for (int i = 0; i < 8 && stat >> field; ++i) steal = field;
    return steal * 10;
}

// The program's model thread and the fake scope's thread run first among
// the machine's threads (both sleep in their pollers between events), so
// that other programs' builds do not stand in for what is measured. Where
// the system refuses, the figures carry the machine's load too.
bool run_first(std::thread::native_handle_type thread) {
    sched_param priority{};
    priority.sched_priority = 10;
    return ::pthread_setschedparam(thread, SCHED_FIFO, &priority) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const int pulses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    char dir_template[] = "/tmp/orb-pulse-bench-XXXXXX";
    const char* made = ::mkdtemp(dir_template);
    if (!made) return 1;
    const std::string dir = std::string(made) + "/";

    fake_lx200 scope(lx200_model::lx200);
    scope.set_baud(9600);
    std::ofstream(dir + "server.ini") << "[config]\nscope_enabled=1\nscope_type=1\n"
                                      << "[comms]\ntimeout=1000\ninterval=10\n"
                                      << "[lx200]\nenabled=1\naddress=127.0.0.1\nport=0\n"
                                      << "[alpaca]\nenabled=1\naddress=127.0.0.1\nport=0\ndiscovery_port=0\n"
                                      << "[serial_devices]\nCOM1=" << scope.device_path() << "\n";
    steady_clock_source clock;
    auto program = std::make_unique<orb_program>(clock, dir);
    forms::toolkit& kit = program->kit();
    program->network->host_addresses = [] { return std::vector<std::string>{}; };
    program->network->refresh_ip_list();
    program->core->listen_on("127.0.0.1", 0);
    const std::vector<int> ports = program->core->server_ports();
    const std::optional<int> lx200_port = program->core->lx200_port();
    const std::optional<int> alpaca_port = program->alpaca->port();
    if (ports.empty() || !lx200_port || !alpaca_port) {
        std::fprintf(stderr, "pulse_bench: the servers did not start\n");
        return 1;
    }
    std::thread model = kit.loop().run_on_own_thread();
    const bool first = run_first(model.native_handle()) && run_first(scope.thread_handle());
    {
        tcp_test_client setup(ports.front());
        setup.request("play");
        if (setup.request("connect") != "ok") {
            std::fprintf(stderr, "pulse_bench: the fake scope did not connect\n");
            return 1;
        }
    }

    stop_lines stops;
    const bool each = std::getenv("PULSE_BENCH_EACH") != nullptr;
    if (each)
        kit.loop().run_and_wait([&] {
            program->comms->ports.io_logging = true;
            program->core->logger.message_logging = true;
            program->core->logger.add_display([&stops](const std::string& line) { stops.take(line); });
        });
    bench b{scope, *program, ports.front(), *lx200_port, *alpaca_port, each ? &stops : nullptr};
    std::printf("%d pulses of 50-1000 ms per series; stop lateness at the scope in ms%s\n", pulses,
                first ? "" : " (no real-time priority: the machine's load is in the figures)");
    std::printf("%-28s %8s %8s %8s %8s %8s %14s %9s\n", "series", "p50", "p99", "max", "min", "missing",
                "our polls ok/failed", "steal ms");
    bool within = true;
    for (const bool load : {false, true})
        for (const bool keep : {true, false}) {
            const long long stolen_before = stolen_ms();
            const series_figures f = b.run(pulses, load, keep);
            const std::string name = std::string(keep ? "kept deadlines" : "naive") + (load ? ", under load" : ", alone");
            std::printf("%-28s %8.1f %8.1f %8.1f %8.1f %8d %8d/%-8d %9lld\n", name.c_str(), f.p50, f.p99, f.max, f.min,
                        f.missing, f.polls, f.polls_failed, stolen_ms() - stolen_before);
            std::fflush(stdout);
            if (keep) within = within && f.p99 < 10 && f.max < 25 && f.missing == 0;
        }

    kit.loop().post([&] { program->core->close(); });
    kit.loop().run_and_wait([] {});
    kit.loop().quit();
    model.join();
    program.reset();
    std::filesystem::remove_all(made);
    return within ? 0 : 2;
}
