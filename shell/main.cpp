// orb_server: the telescope server's entry point. Reads the command line,
// builds the program, runs its event loop (on this thread headless, beside
// the desktop's windows otherwise, which the view module loaded only then
// shows), and turns SIGINT, SIGTERM and SIGHUP into the main window's close
// request.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "platform/nonblocking_line_writer.h"
#include "platform/serial_device_list.h"
#include "scope_link/serial_port_names.h"
#include "settings/settings_file.h"
#include "shell/command_line.h"
#include "shell/desktop_module.h"
#include "shell/listen_options.h"
#include "shell/program.h"
#include "shell/program_dir.h"
#include "shell/serial_port_report.h"
#include "text/utf8_text.h"

namespace {

std::string executable_dir() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : path.parent_path().string() + "/";
}

// Waits for signals on a thread of its own, so that the model thread sees
// them as urgent tasks: each runs after the request in hand, ahead of every
// request still queued (the connections close with them). A first SIGINT,
// SIGTERM or SIGHUP (the terminal of a server in the foreground closed) asks
// the main window to close. When that close was abandoned because the
// settings could not be saved, on the desktop the next signal ends the
// program without saving; headless, where nobody is there to answer, the
// program ends at once with status 1, so that a service manager reports the
// failure. SIGUSR1 ends the wait.
class signal_watch {
public:
    signal_watch(orb_program& program, bool headless, std::function<void(const std::string&)> say)
        : program_(program), headless_(headless), say_(std::move(say)) {
        thread_ = std::thread([this] { watch(); });
    }
    ~signal_watch() {
        ::pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
    }

    static sigset_t signals() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGHUP);
        sigaddset(&set, SIGUSR1);
        return set;
    }

    // 1 when the program ended without the save it was asked for.
    int exit_status() const { return exit_status_; }

private:
    void watch() {
        const sigset_t set = signals();
        for (;;) {
            int received = 0;
            if (::sigwait(&set, &received) != 0 || received == SIGUSR1) return;
            if (close_failed_) {
                program_.kit().loop().post_urgent([this] { program_.close_without_saving(); });
            } else {
                program_.kit().loop().post_urgent([this] {
                    if (program_.request_close()) return;
                    if (!headless_) {
                        close_failed_ = true;
                        return;
                    }
                    say_("orb_server: the settings could not be saved; ending without saving");
                    exit_status_ = 1;
                    program_.close_without_saving();
                });
            }
        }
    }

    orb_program& program_;
    const bool headless_;
    const std::function<void(const std::string&)> say_;
    std::atomic<bool> close_failed_{false};
    std::atomic<int> exit_status_{0};
    std::thread thread_;
};

// orb_server --list-ports: the devices, and the keys of the server.ini in
// program_dir that name them.
void list_ports(const std::string& program_dir) {
    const std::string path = program_dir + "server.ini";
    serial_port_map keys;
    int error = 0;
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) ::close(fd);
    else error = errno;
    if (error == 0) keys.load(ini_file(path));
    std::cout << serial_port_report(list_serial_devices(), keys, path, error);
}

} // namespace

int main(int argc, char** argv) {
    const std::string default_dir = default_program_dir(executable_dir(), [](const char* name) { return std::getenv(name); });
    const command_line line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc), default_dir);
    switch (line.what) {
    case command_line::action::help: std::cout << usage_text(); return 0;
    case command_line::action::version: std::cout << version_text(); return 0;
    case command_line::action::refuse: std::cerr << line.error << "\n" << usage_text(); return 2;
    case command_line::action::run: break;
    }
    const server_options& parsed = line.options;
    if (parsed.list_ports) {
        list_ports(parsed.program_dir);
        return 0;
    }
    // An installed program's own folder is made at its first start.
    if (std::string error; !parsed.dir_given && !make_program_dir(parsed.program_dir, error)) {
        std::cerr << "orb_server: " << error << "\n";
        return 1;
    }
    view_module view;
    if (!parsed.headless) {
        if (!display_available()) {
            std::cerr << "orb_server: the windows need a display (DISPLAY or WAYLAND_DISPLAY is not set); "
                         "start it on the desktop, or with --headless\n";
            return 1;
        }
        view = load_view_module(executable_dir());
        if (!view.run) {
            std::cerr << view.error << "\n";
            return 1;
        }
    }

    // Every thread made from here on leaves these signals to the watcher.
    const sigset_t set = signal_watch::signals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);

    // A reader of standard output that goes away (orb_server | head) loses
    // the console's lines; it must not end the server.
    ::signal(SIGPIPE, SIG_IGN);
    // Standard output may be a pipe that nobody reads: the console drops
    // lines rather than stop the model thread, which echoes the status log.
    nonblocking_line_writer console(STDOUT_FILENO);
    const auto say = [&console](const std::string& line) { console.write_line(line); };

    steady_clock_source clock;
    orb_program program(clock, parsed.program_dir);
    if (parsed.headless) {
        program.kit().notifications().write_line = say;
        // The log's text is 8-bit, the telescope's degree byte among it; the
        // console (and so the journal) gets UTF-8.
        program.core->logger.add_display(
            [&console](const std::string& line) { console.write_line(utf8_from_program_text(line)); });
        say("orb_server: running headless in " + parsed.program_dir);
    } else {
        say("orb_server: running on the desktop in " + parsed.program_dir);
    }

    signal_watch watch(program, parsed.headless, say);
    program.start();
    // The endpoints' places first: they are served as soon as the network is on.
    if (parsed.lx200) program.core->serve_lx200_on(parsed.lx200->address, parsed.lx200->port);
    if (parsed.stellarium) program.core->serve_stellarium_on(parsed.stellarium->address, parsed.stellarium->port);
    if (parsed.alpaca) program.alpaca->serve_on(parsed.alpaca->address, parsed.alpaca->port);
    if (parsed.listen) program.core->listen_on(parsed.listen->address, parsed.listen->port);
    // A place asked for on the command line that cannot be had ends the
    // run, so that a service manager sees the failure (and may try again).
    if (const std::string failure = listen_failure(parsed, program); !failure.empty()) {
        std::cerr << "orb_server: " << failure << "\n";
        return 1;
    }
    if (parsed.headless) program.kit().loop().run();
    else view.run(&program.kit(), argc, argv);
    say("orb_server: closed");
    return watch.exit_status();
}
