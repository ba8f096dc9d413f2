// Where the program keeps its files when no --dir says: beside the
// executable while it runs from its build tree (scripts/run.sh, the tests);
// once installed, in the user's own configuration folder, since a
// package's /usr/bin is nobody's to write. The service names its own
// folder with --dir.
#pragma once

#include <functional>
#include <string>

// Reads an environment variable: null when it is not set.
using environment_lookup = std::function<const char*(const char* name)>;

// Whether the executable in `executable_dir` (ending with "/") is an
// installed one: the program's shared files lie where the install puts them.
bool is_installed(const std::string& executable_dir);

// $XDG_CONFIG_HOME/orb-server/, or ~/.config/orb-server/ when that is not
// set (or not an absolute path); ends with "/". Empty when there is no home.
std::string user_program_dir(const environment_lookup& environment);

// The default program_dir for the executable in `executable_dir`.
std::string default_program_dir(const std::string& executable_dir, const environment_lookup& environment);

// Makes the folder (and those above it) when it is not there yet; false
// with the reason when it cannot be made.
bool make_program_dir(const std::string& dir, std::string& error);
