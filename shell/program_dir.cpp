/*
 * Chooses and makes the folder for the program's files. default_program_dir keeps the executable's
 * own folder unless the installed data folder sits beside it. In that case user_program_dir picks
 * $XDG_CONFIG_HOME/orb-server/, else $HOME/.config/orb-server/, else the home from the password
 * entry, and it accepts only absolute paths. make_program_dir then creates the folder, and turns
 * an empty result into an error that asks for --dir.
 */
#include "shell/program_dir.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "orb_build_info.h"

bool is_installed(const std::string& executable_dir) {
    std::error_code error;
    // The error_code overload does not throw: a missing or unreadable folder reads as not
    // installed.
    return std::filesystem::is_directory(executable_dir + orb_installed_data_dir, error);
}

std::string user_program_dir(const environment_lookup& environment) {
    const char* config = environment("XDG_CONFIG_HOME");
    // A relative path there is to be ignored, as the XDG rules say.
    if (config && config[0] == '/') return std::string(config) + "/orb-server/";
    const char* home = environment("HOME");
    // A relative HOME is treated like an unset one, so the password entry is tried next.
    std::string folder = home && home[0] == '/' ? home : "";
    if (folder.empty()) {
        const passwd* user = ::getpwuid(::getuid());
        if (user && user->pw_dir && user->pw_dir[0] == '/') folder = user->pw_dir;
    }
    // Empty means no home was found, and make_program_dir turns that into its message.
    if (folder.empty()) return {};
    return folder + "/.config/orb-server/";
}

std::string default_program_dir(const std::string& executable_dir, const environment_lookup& environment) {
    return is_installed(executable_dir) ? user_program_dir(environment) : executable_dir;
}

bool make_program_dir(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "there is no home folder for the program's files (HOME is not set); give one with --dir DIR";
        return false;
    }
    std::error_code failed;
    std::filesystem::create_directories(dir, failed);
    // The second test catches a path that exists but is not a folder. In that case failed stays
    // clear, so the message says a file is in the way.
    if (failed || !std::filesystem::is_directory(dir, failed)) {
        error = "cannot make the folder " + dir + " for the program's files (" +
                (failed ? failed.message() : std::string("a file is in the way")) + "); give one with --dir DIR";
        return false;
    }
    return true;
}
