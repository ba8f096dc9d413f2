// Where an installed program keeps its files when no --dir says: the user's
// configuration folder; in a build tree, the executable's folder as before.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "orb_build_info.h"
#include "shell/program_dir.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// The lambda owns its own copy of the map, so the c_str pointers it hands out stay valid for as
// long as the lookup lives. An unset name gives nullptr, which differs from a name set to an empty
// value.
environment_lookup environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(program_dir, the_users_configuration_folder_by_the_xdg_rules) {
    const struct {
        std::map<std::string, std::string> variables;
        std::string dir;
    } rows[] = {
        {{{"XDG_CONFIG_HOME", "/home/ann/cfg"}, {"HOME", "/home/ann"}}, "/home/ann/cfg/orb-server/"},
        {{{"HOME", "/home/ann"}}, "/home/ann/.config/orb-server/"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.config/orb-server/"},
        // A relative path there is to be ignored.
        {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/ann"}}, "/home/ann/.config/orb-server/"},
    };
    // XDG_CONFIG_HOME counts only when it is set, non-empty and absolute; otherwise HOME plus
    // ".config" is used, and "orb-server/" is always appended with a trailing slash.
    for (const auto& row : rows) EXPECT_EQ(user_program_dir(environment(row.variables)), row.dir);
    // Without HOME the user's entry in the password database says.
    EXPECT_TRUE(user_program_dir(environment({})).ends_with("/.config/orb-server/"));
}

TEST(program_dir, installed_beside_its_shared_files_it_uses_the_users_folder_else_its_own) {
    temp_dir prefix;
    std::filesystem::create_directories(prefix.file("bin"));
    const std::string bin = prefix.file("bin/");
    const auto env = environment({{"HOME", "/home/ann"}});
    // Until orb_installed_data_dir exists under bin, the program counts as a build tree and keeps
    // its executable's folder.
    EXPECT_FALSE(is_installed(bin));
    EXPECT_EQ(default_program_dir(bin, env), bin);

    std::filesystem::create_directories(bin + orb_installed_data_dir);
    EXPECT_TRUE(is_installed(bin));
    EXPECT_EQ(default_program_dir(bin, env), "/home/ann/.config/orb-server/");
}

TEST(program_dir, made_on_first_start_or_the_reason_it_cannot_be) {
    temp_dir home;
    std::string error;
    // The folder is made together with the missing ".config" parent above it.
    ASSERT_TRUE(make_program_dir(home.file(".config/orb-server/"), error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(home.file(".config/orb-server/")));
    // A folder that already exists counts as success.
    EXPECT_TRUE(make_program_dir(home.file(".config/orb-server/"), error)); // there already

    home.write("file", "");
    // A path through a regular file cannot be made, and the error names the folder that failed.
    EXPECT_FALSE(make_program_dir(home.file("file/orb-server/"), error));
    EXPECT_NE(error.find("cannot make the folder " + home.file("file/orb-server/")), std::string::npos) << error;
    // An empty path is refused with a hint to give the folder with --dir DIR.
    EXPECT_FALSE(make_program_dir("", error));
    EXPECT_NE(error.find("--dir DIR"), std::string::npos);
}

} // namespace
