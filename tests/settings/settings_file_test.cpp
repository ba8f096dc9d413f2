/*
 * Exercises ini_file, which reads and writes settings in an ini-format file, with each test
 * working in its own temporary directory. Reads take a section, a key and a default, and give the
 * default for a missing file, section or key, or for text that does not parse. A single write
 * replaces the file on disk, and on failure it raises settings_write_error and leaves the old file
 * whole. A sequence from begin_save to commit gathers writes in memory and puts them on disk in
 * one replacement. file_size_limit fakes a full disk for as long as it is in scope.
 */
#include "settings/settings_file.h"
#include "text/number_text.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/fixtures/file_size_limit.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// One stored text read three ways; a field equal to its default means that reader rejected the
// text.
struct read_case {
    const char* stored;
    int integer;  // default 7
    bool boolean; // default true
    double real;  // default 0.5
};

// Only read_integer takes hexadecimal (0x1F and 0X1f give 31), and only read_float takes
// fractions. Neither takes trailing letters, a decimal comma, an overflowing number (99999999999
// for an integer, 1e999 for a float) or nan, and spaces around a value are trimmed. read_bool
// follows the integer: 0 is false, the other integers here are true, and text that is no integer
// gives the default.
TEST(settings_file, value_forms_and_defaults) {
    const read_case cases[] = {
        {"31", 31, true, 31},       {"0x1F", 31, true, 0.5},  {"0X1f", 31, true, 0.5},
        {"-5", -5, true, -5},       {"12abc", 7, true, 0.5},  {"2", 2, true, 2},
        {"0", 0, false, 0},         {"yes", 7, true, 0.5},    {"", 7, true, 0.5},
        {" 42 ", 42, true, 42},     {"99999999999", 7, true, 99999999999.0},
        {"2.5", 7, true, 2.5},      {"1,5", 7, true, 0.5},    {"1e999", 7, true, 0.5},
        {"nan", 7, true, 0.5},      {"-0.25", 7, true, -0.25},
    };
    for (const read_case& c : cases) {
        temp_dir dir;
        dir.write("s.ini", std::string("[s]\nk=") + c.stored + "\n");
        const ini_file file(dir.file("s.ini"));
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(file.read_integer("s", "k", 7), c.integer);
        EXPECT_EQ(file.read_bool("s", "k", true), c.boolean);
        EXPECT_EQ(file.read_float("s", "k", 0.5), c.real);
    }
}

// Both ends of 0 to 65535 are accepted; a number past them, a word or a missing key gives the
// default 8383.
TEST(settings_file, a_port_outside_0_to_65535_or_not_a_number_gives_the_default) {
    temp_dir dir;
    dir.write("s.ini", "[s]\nlow=0\nhigh=65535\nover=65536\nnegative=-1\nword=abc\n");
    const ini_file file(dir.file("s.ini"));
    EXPECT_EQ(file.read_port("s", "low", 8383), 0);
    EXPECT_EQ(file.read_port("s", "high", 8383), 65535);
    for (const char* bad : {"over", "negative", "word", "absent"}) EXPECT_EQ(file.read_port("s", bad, 8383), 8383) << bad;
}

// Section and key names match regardless of case, and the first of two same-named sections is the
// one read. Values lose their surrounding spaces, an empty value comes back empty rather than as
// the default, and a long value is cut to 2047 characters.
TEST(settings_file, strings_names_and_missing_keys) {
    temp_dir dir;
    dir.write("s.ini", "; a comment\n[Main]\nName = some text \nempty=\nlong=" +
                           std::string(3000, 'x') + "\n[main]\nname=second section\n");
    const ini_file file(dir.file("s.ini"));
    EXPECT_EQ(file.read_string("MAIN", "NAME", "d"), "some text"); // first section wins
    EXPECT_EQ(file.read_string("main", "empty", "d"), "");
    EXPECT_EQ(file.read_string("main", "long", "d"), std::string(2047, 'x'));
    EXPECT_EQ(file.read_string("main", "absent", "d"), "d");
    EXPECT_EQ(file.read_string("other", "name", "d"), "d");
    // Non-numeric text under an existing key reads as the default, the same as a missing key.
    EXPECT_EQ(file.read_integer("main", "name", 3), 3);
}

TEST(settings_file, reading_a_missing_file_gives_defaults_and_creates_nothing) {
    temp_dir dir;
    const ini_file file(dir.file("none.ini"));
    EXPECT_EQ(file.read_integer("a", "b", 9), 9);
    EXPECT_EQ(file.read_string("a", "b", "x"), "x");
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.ini")));
}

// An existing key is rewritten in place under the spelling the write used, so B=2 becomes b=20,
// while the section header keeps the file's spelling. A new key goes after the section's last
// line, even after a line that is no key, and a new section is appended after a blank line. 1/60
// is written with 15 significant digits.
TEST(settings_file, writes_update_in_place_and_keep_unnamed_lines) {
    temp_dir dir;
    dir.write("s.ini", "; kept comment\n[one]\na=1\nB=2\nc=3\n\n[two]\nx=y\nnot a key line\n");
    ini_file file(dir.file("s.ini"));
    file.write_integer("ONE", "b", 20);       // existing key, middle of its section
    file.write_string("one", "d", "new");     // new key: end of its section
    file.write_bool("three", "flag", true);   // new section: end of file
    file.write_float("two", "r", 1.0 / 60.0); // general form, 15 digits
    EXPECT_EQ(dir.read("s.ini"),
              "; kept comment\n[one]\na=1\nb=20\nc=3\nd=new\n\n[two]\nx=y\nnot a key line\n"
              "r=0.0166666666666667\n\n[three]\nflag=1\n");
    EXPECT_EQ(file.read_integer("one", "b", 0), 20);
    // A second object reads the file from disk, so this checks what was written and not only the
    // first object's memory.
    EXPECT_NEAR(ini_file(dir.file("s.ini")).read_float("two", "r", 0), 1.0 / 60.0, 1e-15);
}

TEST(settings_file, numbers_are_written_in_general_form) {
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"}, {-12.0, "-12"}, {0.1, "0.1"}, {1e20, "1e+20"}, {123456.789, "123456.789"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(format_general_number(value), text);
}

// The value is cut at its first line break, so the text after it cannot become a new section or
// key.
TEST(settings_file, a_line_break_in_a_string_cannot_add_lines) {
    temp_dir dir;
    ini_file file(dir.file("s.ini"));
    file.write_string("s", "k", "first\n[evil]\nx=1");
    EXPECT_EQ(dir.read("s.ini"), "[s]\nk=first\n");
}

// The file is readable but not writable by its owner: the write throws with the path in its
// message, and both the file and the object's own value stay at 1.
TEST(settings_file, a_write_protected_file_raises_and_stays_as_it_was) {
    temp_dir dir;
    dir.write("s.ini", "[s]\nk=1\n");
    std::filesystem::permissions(dir.file("s.ini"), std::filesystem::perms::owner_read);
    ini_file file(dir.file("s.ini"));
    try {
        file.write_integer("s", "k", 2);
        FAIL() << "the write went through";
    } catch (const settings_write_error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + dir.file("s.ini"));
    }
    EXPECT_EQ(dir.read("s.ini"), "[s]\nk=1\n");
    EXPECT_EQ(file.read_integer("s", "k", 0), 1);
}

// A disk that fills up half-way through a save: the file size limit makes the
// write of the temporary file fail after its first bytes.
TEST(settings_file, a_save_failing_half_way_leaves_the_old_file_whole) {
    temp_dir dir;
    const std::string old_content = "[s]\nk=1\n";
    dir.write("s.ini", old_content);
    ini_file file(dir.file("s.ini"));
    {
        // The limit holds only inside this block, so the later save runs without it.
        const file_size_limit disk_full(64);
        EXPECT_THROW(file.write_string("s", "big", std::string(1000, 'v')), settings_write_error);
    }
    EXPECT_EQ(dir.read("s.ini"), old_content);
    EXPECT_EQ(file.read_string("s", "big", "absent"), "absent");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"s.ini"}) << "the temporary file was left behind";

    file.write_integer("s", "k", 5); // and the next save works
    EXPECT_EQ(dir.read("s.ini"), "[s]\nk=5\n");
}

// A save sequence leaves the disk alone until its commit, which replaces the
// file with what the same writes one by one would have made.
TEST(settings_file, a_save_sequence_writes_the_file_once_at_its_commit) {
    temp_dir dir;
    const std::string old_content = "; kept\n[one]\na=1\nb=2\n\n[two]\nx=y\n";
    dir.write("s.ini", old_content);
    dir.write("one_by_one.ini", old_content);
    ini_file file(dir.file("s.ini"));
    ini_file one_by_one(dir.file("one_by_one.ini"));
    const auto write_all = [](ini_file& f) {
        f.write_integer("one", "b", 20);
        f.write_string("one", "c", "new");
        f.write_bool("three", "flag", true);
        f.write_float("two", "r", 0.25);
        f.write_string("one", "c", "newer");
    };
    file.begin_save();
    EXPECT_TRUE(file.saving());
    write_all(file);
    write_all(one_by_one);
    // Reads see what the sequence wrote; the disk does not yet.
    EXPECT_EQ(file.read_integer("one", "b", 0), 20);
    EXPECT_EQ(file.read_string("one", "c", ""), "newer");
    EXPECT_EQ(dir.read("s.ini"), old_content);

    file.commit();
    EXPECT_FALSE(file.saving());
    EXPECT_EQ(dir.read("s.ini"), dir.read("one_by_one.ini"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"one_by_one.ini", "s.ini"}));
    file.commit(); // nothing open: nothing happens
    EXPECT_EQ(dir.read("s.ini"), dir.read("one_by_one.ini"));
}

// All or nothing: a sequence whose commit fails, or that is never committed,
// leaves the old file whole with none of its keys.
TEST(settings_file, a_save_sequence_that_fails_or_is_abandoned_leaves_the_old_file) {
    temp_dir dir;
    const std::string old_content = "[s]\nk=1\n";
    dir.write("s.ini", old_content);
    {
        // Destroying the object with a sequence still open writes nothing.
        ini_file abandoned(dir.file("s.ini"));
        abandoned.begin_save();
        abandoned.write_integer("s", "k", 2);
        abandoned.write_string("t", "new", "x");
    }
    EXPECT_EQ(dir.read("s.ini"), old_content);

    ini_file file(dir.file("s.ini"));
    file.begin_save();
    // Fifty keys make the new content far larger than the 64-byte limit, so the commit cannot
    // finish.
    for (int n = 0; n < 50; ++n) file.write_integer("s", "key_" + std::to_string(n), n);
    {
        const file_size_limit disk_full(64);
        try {
            file.commit();
            FAIL() << "the commit went through";
        } catch (const settings_write_error& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + dir.file("s.ini"));
        }
    }
    EXPECT_EQ(dir.read("s.ini"), old_content);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"s.ini"}) << "the temporary file was left behind";
    // A failed commit also ends the sequence.
    EXPECT_FALSE(file.saving());
    EXPECT_EQ(file.read_integer("s", "key_0", -1), -1); // the object is as before the sequence

    // The file is made read-only so that only the commit can meet the failure.
    std::filesystem::permissions(dir.file("s.ini"), std::filesystem::perms::owner_read);
    file.begin_save();
    file.write_integer("s", "k", 3); // a write inside a sequence does not raise
    EXPECT_THROW(file.commit(), settings_write_error);
    EXPECT_EQ(dir.read("s.ini"), old_content);

    // Adding owner_write back keeps the read bit, so the file is writable again.
    std::filesystem::permissions(dir.file("s.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    file.begin_save(); // and the next save works
    file.write_integer("s", "k", 4);
    file.commit();
    EXPECT_EQ(dir.read("s.ini"), "[s]\nk=4\n");
}

} // namespace
