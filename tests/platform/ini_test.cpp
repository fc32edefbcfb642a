// Tests for INI files: lenient reading, write-back that touches only what changed, damaged input.
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// A settings file as people leave it: comments, blanks, odd spacing, junk and duplicates.
const std::string settings_text =
    "; Voltmender settings\n"
    "[SETTINGS]\n"
    "vol_sfx=1\n"
    "  vol_mus   =   0  \n"
    "language = \"english\"\n"
    "# a note between keys\n"
    "name=\" padded \"\n"
    "vol_sfx=0\n"
    "this line means nothing\n"
    "\n"
    "[STATS]\n"
    "games=\"12.000000\"\n"
    "; trailing comment of STATS\n";

// Every value is parsed from its own one-key file, and the default of -7 equals none of the
// accepted results, so a rejected value cannot pass for a parsed one.
TEST(ini_read, reals_accept_any_decimal_form_and_junk_reads_as_the_default) {
  struct real_case {
    std::string value;
    double want;
  };
  // The whole value has to be one number: "1x" and "1 2" do not read as 1, nor "0x10" as 0 or 16.
  // 1e999 is beyond the range of a double and counts as junk instead of becoming infinity.
  const real_case cases[] = {
      {"1", 1},     {"0.7", 0.7},     {"0.700000", 0.7}, {"-99", -99},  {"1e3", 1000},
      {" 2 ", 2},   {"\"0.5\"", 0.5}, {"+4", 4},         {".25", 0.25}, {"-1.5E-1", -0.15},
      {"", -7},     {"abc", -7},      {"1x", -7},        {"0x10", -7},  {"1,5", -7},
      {"inf", -7},  {"nan", -7},      {"1e999", -7},     {"--1", -7},   {"+-1", -7},
      {"\"\"", -7}, {"1 2", -7},
  };
  for (const auto& c : cases) {
    const ini_file f = ini_file::from_text("[S]\nk=" + c.value + "\n");
    EXPECT_DOUBLE_EQ(f.read_real("S", "k", -7), c.want) << "value [" << c.value << "]";
  }
}

TEST(ini_read, strings_are_trimmed_unquoted_case_sensitive_and_first_duplicate_wins) {
  const ini_file f = ini_file::from_text(settings_text);
  struct string_case {
    std::string section, key, want;
  };
  // "INV" stands for not found. The last case shows that a line without an equals sign defines no
  // key.
  const string_case cases[] = {
      {"SETTINGS", "vol_sfx", "1"},         // first of the duplicates
      {"SETTINGS", "vol_mus", "0"},         // spaces around key and value dropped
      {"SETTINGS", "language", "english"},  // one pair of quotes stripped
      {"SETTINGS", "name", " padded "},     // spaces inside quotes kept
      {"STATS", "games", "12.000000"},
      {"settings", "vol_sfx", "INV"},  // sections are case-sensitive
      {"SETTINGS", "VOL_SFX", "INV"},  // and so are keys
      {"STATS", "vol_sfx", "INV"},     // a key belongs to its own section only
      {"SETTINGS", "this line means nothing", "INV"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.read_string(c.section, c.key, "INV"), c.want) << c.section << "/" << c.key;
  }
  EXPECT_DOUBLE_EQ(f.read_real("STATS", "games", -99), 12);
  EXPECT_TRUE(f.key_exists("SETTINGS", "vol_mus"));
  EXPECT_FALSE(f.key_exists("SETTINGS", "nothing"));
  // Reading must neither normalise the text nor mark the file as changed, or a later close would
  // rewrite it.
  EXPECT_EQ(f.text(), settings_text);
  EXPECT_FALSE(f.changed());
}

TEST(ini_read, crlf_lines_a_bom_and_keys_before_any_section) {
  // The three BOM bytes stand right before the header. Unless they are skipped, [A] is not
  // recognised and x is not found in it, yet text() has to return them.
  const std::string text = "\xEF\xBB\xBF[A]\r\nx = 5\r\ny=\"q\"\r\n";
  const ini_file f = ini_file::from_text(text);
  EXPECT_DOUBLE_EQ(f.read_real("A", "x", 0), 5);
  EXPECT_EQ(f.read_string("A", "y", ""), "q");
  EXPECT_EQ(f.text(), text);

  const ini_file loose = ini_file::from_text("top=1\n[B]\nb=2");
  // Keys above the first header are reached through the empty section name.
  EXPECT_DOUBLE_EQ(loose.read_real("", "top", 0), 1);
  EXPECT_DOUBLE_EQ(loose.read_real("B", "b", 0), 2);
  EXPECT_EQ(loose.text(), "top=1\n[B]\nb=2");  // no line break added at the end
}

TEST(ini_read, damaged_input_is_kept_verbatim_and_ignored) {
  std::string junk = "[A]\nbefore=1\n";
  // The explicit length of 7 is needed because the bytes start with a zero, at which a plain C
  // string would end.
  junk += std::string("\x00\x01\xff\xfe=\x80\n", 7);
  junk += "[broken section\n";
  junk += std::string(1 << 20, 'z') + "\n";
  junk += "=no key\n";
  junk += "[]\n";  // an empty section name
  junk += "[A\n";
  // The intact [A] reopens the section, so "after" belongs to A whatever the broken headers above
  // did to the current section.
  junk += std::string("\x9b[1;31m\n") + "[A]\n";
  junk += "after=2\n";
  const ini_file f = ini_file::from_text(junk);
  EXPECT_DOUBLE_EQ(f.read_real("A", "before", 0), 1);
  EXPECT_DOUBLE_EQ(f.read_real("A", "after", 0), 2);
  EXPECT_FALSE(f.key_exists("A", ""));
  EXPECT_EQ(f.text(), junk);
}

TEST(ini_write, changes_only_the_lines_it_must) {
  ini_file f = ini_file::from_text(settings_text);
  // The spaces before the value stay, while the two after the old value go with it.
  f.write_real("SETTINGS", "vol_mus", 1);          // in place, spacing kept
  f.write_real("SETTINGS", "vol_sfx", 0.5);        // the first duplicate only
  f.write_string("SETTINGS", "fresh", "new");      // after the section's last key line
  f.write_real("STATS", "best", -3);               // before the trailing comment
  f.write_string("ACHIEVEMENTS", "first", "yes");  // a new section at the end
  EXPECT_TRUE(f.changed());
  // Comparing the whole text catches any line that was touched without need, such as the second
  // vol_sfx, which has to stay 0.
  EXPECT_EQ(f.text(),
            "; Voltmender settings\n"
            "[SETTINGS]\n"
            "vol_sfx=0.5\n"
            "  vol_mus   =   1\n"
            "language = \"english\"\n"
            "# a note between keys\n"
            "name=\" padded \"\n"
            "vol_sfx=0\n"
            "fresh=new\n"
            "this line means nothing\n"
            "\n"
            "[STATS]\n"
            "games=\"12.000000\"\n"
            "best=-3\n"
            "; trailing comment of STATS\n"
            "[ACHIEVEMENTS]\n"
            "first=yes\n");
  EXPECT_DOUBLE_EQ(f.read_real("SETTINGS", "vol_sfx", 0), 0.5);
  EXPECT_EQ(f.read_string("ACHIEVEMENTS", "first", ""), "yes");
}

TEST(ini_write, added_lines_follow_the_file_and_edge_placements) {
  struct place_case {
    std::string before, section, key, after;
  };
  // Added lines use the file's own line ending, and a last line without one gets it before
  // anything follows. In a section holding only a comment the key goes right under the header, but
  // with no section it goes below the leading comment, before the first header. When [A] occurs
  // twice, the key lands after the last key of the later block. In the last case the semicolon
  // text is part of the value, so it is replaced, and that line keeps its own CRLF although the
  // header ends in LF.
  const place_case cases[] = {
      {"", "A", "k", "[A]\nk=v\n"},
      {"[A]\r\nx=1\r\n", "A", "k", "[A]\r\nx=1\r\nk=v\r\n"},
      {"[A]\r\nx=1\r\n", "B", "k", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"[A]\nx=1", "B", "k", "[A]\nx=1\n[B]\nk=v\n"},
      {"[A]\n; only a comment\n", "A", "k", "[A]\nk=v\n; only a comment\n"},
      {"; head\n[A]\n", "", "k", "; head\nk=v\n[A]\n"},
      {"[A]\na=1\n[B]\n[A]\nb=2\n[C]\n", "A", "k", "[A]\na=1\n[B]\n[A]\nb=2\nk=v\n[C]\n"},
      {"[A]\nk = old ; not a comment\r\n", "A", "k", "[A]\nk = v\r\n"},
  };
  for (const auto& c : cases) {
    ini_file f = ini_file::from_text(c.before);
    f.write_string(c.section, c.key, "v");
    EXPECT_EQ(f.text(), c.after) << "from [" << c.before << "]";
  }
}

TEST(ini_write, texts_read_back_exactly_and_are_quoted_only_when_needed) {
  struct text_case {
    std::string value, line;
  };
  // Quotes are added where reading would lose something: outer spaces, a leading ; or #, or a
  // value already in quotes. Reading strips one pair, so "q" is wrapped in a second one, while a
  // lone quote is no pair and stays bare.
  const text_case cases[] = {
      {"plain", "k=plain"},     {"two words", "k=two words"},
      {"a=b", "k=a=b"},         {"", "k="},
      {" lead", "k=\" lead\""}, {"trail ", "k=\"trail \""},
      {";semi", "k=\";semi\""}, {"#hash", "k=\"#hash\""},
      {"\"q\"", "k=\"\"q\"\""}, {"\"", "k=\""},
      {"in#side", "k=in#side"}, {"ünï", "k=ünï"},
  };
  for (const auto& c : cases) {
    ini_file f = ini_file::from_text("[S]\n");
    f.write_string("S", "k", c.value);
    EXPECT_EQ(f.text(), "[S]\n" + c.line + "\n");
    // Parsing the written text afresh proves that the line itself carries the value, not just the
    // object that wrote it.
    EXPECT_EQ(ini_file::from_text(f.text()).read_string("S", "k", "INV"), c.value) << c.line;
  }
  // A line break would split the line, so it becomes a space.
  ini_file f = ini_file::from_text("");
  // The final \r turns into a trailing space, which is why this value ends up quoted.
  f.write_string("S", "k", "one\ntwo\r");
  EXPECT_EQ(f.text(), "[S]\nk=\"one two \"\n");
}

TEST(ini_write, same_value_erase_and_refused_names) {
  ini_file f = ini_file::from_text("[S]\nk=1\nk=2\nj = 0.5\n");
  // The comparison is with the first duplicate, k=1, so the differing k=2 below it does not make
  // this a change.
  f.write_real("S", "k", 1);
  f.write_real("S", "j", 0.5);
  EXPECT_FALSE(f.changed());  // nothing to write back

  f.erase_key("S", "k");
  EXPECT_TRUE(f.changed());
  EXPECT_FALSE(f.key_exists("S", "k"));  // duplicates go too
  EXPECT_EQ(f.text(), "[S]\nj = 0.5\n");

  log_to_stderr(false);
  log_capture(true);
  log_clear_captured();
  // Such names could not be read back: "a=b" would split into key a with value b=v, ";x" would
  // become a comment, and outer spaces would be trimmed off.
  const std::string bad_keys[] = {"", "a=b", "a\nb", "[x", ";x", "#x", " x", "x "};
  for (const auto& k : bad_keys) f.write_string("S", k, "v");
  f.write_string("S]", "k", "v");
  f.write_string("S\nT", "k", "v");
  EXPECT_EQ(f.text(), "[S]\nj = 0.5\n");
  // One message per refused write: eight keys plus the two section names above, ten in all.
  EXPECT_EQ(log_captured().size(), std::size(bad_keys) + 2);
  log_capture(false);
  log_to_stderr(true);
}

TEST(ini_format_real, whole_numbers_bare_others_with_up_to_six_decimals) {
  struct format_case {
    double v;
    std::string want;
  };
  // Values are rounded to six decimals and trailing zeros dropped, so 2.9999999 becomes 3. -1e-7
  // rounds to zero and must lose its sign too. 1e20 does not fit a 64-bit integer but is still
  // written in full, without an exponent, and NaN is written as 0.
  const format_case cases[] = {
      {3, "3"},
      {-1, "-1"},
      {0, "0"},
      {-0.0, "0"},
      {0.7, "0.7"},
      {-0.25, "-0.25"},
      {1.0 / 3, "0.333333"},
      {2.9999999, "3"},
      {1e-7, "0"},
      {-1e-7, "0"},
      {1099511627776.0, "1099511627776"},
      {1e20, "100000000000000000000"},
      {12.5, "12.5"},
      {std::nan(""), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini_file::format_real(c.v), c.want) << c.v;
}

class ini_file_test : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  temp_folder folder_{"vm-ini"};
  // Must stay declared after folder_, since members are initialised in declaration order and this
  // one reads folder_.path().
  fs::path dir_{folder_.path()};
};

TEST_F(ini_file_test, a_missing_file_opens_empty_and_close_creates_it) {
  const std::string p = path("voltmender.dat");
  ini_file f(p);
  EXPECT_DOUBLE_EQ(f.read_real("SETTINGS", "vol_sfx", -99), -99);
  f.write_real("SETTINGS", "vol_sfx", 1);
  EXPECT_FALSE(file_exists(p));  // nothing is written before close
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.changed());
  EXPECT_EQ(read_file(p), "[SETTINGS]\nvol_sfx=1\n");
  // A second object reads the file from disk, so the value cannot come from the memory of f.
  EXPECT_DOUBLE_EQ(ini_file(p).read_real("SETTINGS", "vol_sfx", -99), 1);
}

TEST_F(ini_file_test, close_writes_back_only_when_something_changed) {
  const std::string p = path("scope.ini");
  ASSERT_TRUE(atomic_write(p, "[S]\nk=1\n"));
  ini_file f(p);
  EXPECT_DOUBLE_EQ(f.read_real("S", "k", 0), 1);
  // Equal to the stored value, so it does not count as a change.
  f.write_real("S", "k", 1);
  // Someone else rewrote the file meanwhile; an unchanged close must not undo that.
  ASSERT_TRUE(atomic_write(p, "[S]\nk=2\n"));
  // Had close written its own text, the file would be back at k=1.
  EXPECT_TRUE(f.close());
  EXPECT_EQ(read_file(p), "[S]\nk=2\n");
}

TEST_F(ini_file_test, a_failed_close_reports_false_and_keeps_the_changes) {
  log_to_stderr(false);
  // The folder "missing" does not exist yet: opening the file works as for any absent one, and
  // only close fails.
  ini_file f(path("missing/voltmender.dat"));
  f.write_real("S", "k", 4);
  EXPECT_FALSE(f.close());
  // The flag has to survive the failure, because an unchanged file is skipped by close and the
  // retry below would write nothing.
  EXPECT_TRUE(f.changed());
  ASSERT_TRUE(make_dirs(path("missing")));
  EXPECT_TRUE(f.close());  // the next close tries again
  EXPECT_EQ(read_file(path("missing/voltmender.dat")), "[S]\nk=4\n");
  log_to_stderr(true);
}

}  // namespace
}  // namespace vm
