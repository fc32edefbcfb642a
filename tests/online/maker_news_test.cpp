// The maker's news and game count over successive start-ups, and the badge they light.
#include "online/maker_news.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/globals.h"
#include "content/settings.h"
#include "game/setup.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "menus/credits.h"
#include "menus/menu_controller.h"
#include "online/gamecounter.h"
#include "online/mb_makerstore.h"
#include "platform/headless/headless_kit.h"
#include "platform/ini.h"
#include "platform/input.h"

namespace vm::game {
namespace {

// Has to differ from the statuses the tables do reply with (0, -1 and 503), because answer()
// compares against it to decide whether to reply at all.
constexpr int no_answer = -2;  // the request is left unanswered

// One start-up of the game on a save folder that the start-ups share, as one install's runs.
class startup {
 public:
  // The folder, language and system must be in place before setup_game runs, since the news and
  // count requests are already out when the constructor returns and their addresses depend on the
  // system. A second startup on the same folder then reads what the first one saved.
  explicit startup(const std::string& save_dir, const std::string& language = "en",
                   os_kind os = os_kind::linux, test::pixels mode = test::pixels::recorded)
      : game_(std::make_unique<test::test_game>(mode)) {
    game_->w().places.save_dir = save_dir;
    game_->sys().set_language(language);
    game_->sys().set_os(os);
    // Emptied just before setup, so that a logged() check finds only lines written from this
    // start-up on.
    game_->clear_log();
    setup_game(w());
  }
  world& w() { return game_->w(); }
  test::test_game& game() { return *game_; }
  std::string base() { return glob(w()).services.maker_base_url; }
  std::vector<fake_http_request> news_requests() { return game_->web().sent(base() + "getmess"); }
  // Joins the requests to both systems' count addresses, so a size of 1 also proves that the other
  // system's address was not asked. Those to ag.php come first, whatever the order of sending.
  std::vector<fake_http_request> count_requests() {
    std::vector<fake_http_request> out = game_->web().sent(base() + "ag.php");
    for (auto& r : game_->web().sent(base() + "ig.php")) out.push_back(r);
    return out;
  }
  // Answers the one request whose URL starts with the path, then runs a frame.
  void answer(const std::string& path, int status, const std::string& body) {
    // Takes the newest request that matches. The ASSERT below leaves only this function when there
    // is none; the calling test goes on to its own checks.
    const request_id id = game_->web().last_id(base() + path);
    ASSERT_GT(id, 0) << "no request to " << path;
    // With no_answer the request stays open but the frame still runs, so the answered and
    // unanswered cases are looked at after the same number of frames.
    if (status != no_answer) game_->web().reply(id, status, body);
    game_->run();
  }
  // The text of the message box on the screen; "" when none.
  std::string shown() const { return game_->w().prompt() ? game_->w().prompt()->text : ""; }

 private:
  std::unique_ptr<test::test_game> game_;
};

// -- news ----------------------------------------------------------------------------------

TEST(news_fields, AreTheTextsBeforeEachBarAndNeedFiveOfThem) {
  // A field counts only once its closing bar is read. "msg|12|3|hola|hello" has four bars and so
  // four fields, one too few, and is refused. In the second row the six bars give six fields and
  // "tail", which no bar closes, is dropped. Empty fields between bars do count, as in
  // "msg|0|0|||".
  const struct {
    const char* body;
    bool valid;
    std::vector<std::string> fields;
  } cases[] = {
      {"msg|12|3|hola|hello|", true, {"msg", "12", "3", "hola", "hello"}},
      {"msg|12|3|hola|hello|extra|tail", true, {"msg", "12", "3", "hola", "hello", "extra"}},
      {"msg|0|0|||", true, {"msg", "0", "0", "", ""}},
      {"msg|12|3|hola|hello", false, {}},
      {"", false, {}},
      {"NO DATA", false, {}},
  };
  for (const auto& c : cases) {
    const auto f = news_fields(c.body);
    ASSERT_EQ(f.has_value(), c.valid) << c.body;
    if (f) {
      EXPECT_EQ(*f, c.fields) << c.body;
    }
  }
  // The number is read from the front of the text and stops at the first character that does not
  // fit: " 7" gives 7 and "13x" gives 13. Text without a leading number gives 0 rather than an
  // error.
  const struct {
    const char* text;
    double value;
  } numbers[] = {{"12", 12}, {" 7", 7}, {"-3", -3}, {"13x", 13}, {"", 0}, {"abc", 0}};
  for (const auto& n : numbers) EXPECT_EQ(news_number(n.text), n.value) << n.text;
}

// Each scenario is one install: its start-ups in order, each with the news answer it gets.
TEST(maker_news, IsShownAtAsManyStartUpsAsTheMakerAsksAndTheFirstEverIsOnlyRecorded) {
  struct run {
    int status;  // of the news reply; no_answer leaves it unanswered
    const char* body;
    const char* language;
    const char* shown;  // "" nothing
  };
  // The fields used here are the message's number, the count of start-ups to show it at, the
  // Spanish text and the English text. The install table keeps c_str() pointers into these
  // strings, so they must outlive it.
  const std::string m11 = "msg|11|3|hola once|hello eleven|";
  const std::string m12 = "msg|12|3|hola doce|hello twelve|";
  const std::string m13 = "msg|13|1|hola trece|hello thirteen|";
  // Each row depends on what the rows before it left in the save folder. In the second install 11
  // is only recorded, 12 is newer and uses up its three showings, the fifth start-up stays quiet,
  // and 13 then starts a count of its own, which is one.
  const struct {
    const char* name;
    std::vector<run> runs;
  } installs[] = {
      {"the first message ever is recorded, not shown, and never shown later",
       {{0, m11.c_str(), "en", ""}, {0, m11.c_str(), "en", ""}}},
      {"a newer message shows at three start-ups, then never; a newer one replaces it",
       {{0, m11.c_str(), "en", ""},
        {0, m12.c_str(), "en", "hello twelve"},
        {0, m12.c_str(), "en", "hello twelve"},
        {0, m12.c_str(), "en", "hello twelve"},
        {0, m12.c_str(), "en", ""},
        {0, m13.c_str(), "en", "hello thirteen"},
        {0, m13.c_str(), "en", ""}}},
      {"Spanish gets its own text",
       {{0, m11.c_str(), "es", ""}, {0, m12.c_str(), "es", "hola doce"}}},
      {"six separators are valid, the sixth field ignored",
       {{0, "msg|0|0|||", "en", ""}, {0, "msg|12|1|hola|hello|extra|tail", "en", "hello"}}},
      {"a refused or failed answer changes nothing for the next start-up",
       {{0, m11.c_str(), "en", ""},
        {0, "msg|12|3|hola|hello", "en", ""},
        {-1, "", "en", ""},
        {503, "msg|12|3|hola|hello|", "en", ""},
        {no_answer, "", "en", ""},
        {0, m12.c_str(), "en", "hello twelve"}}},
  };
  for (const auto& install : installs) {
    SCOPED_TRACE(install.name);
    // Made once per install, outside the loop over its start-ups: they must share it, while the
    // next install has to begin with no message recorded.
    const temp_folder home("voltmender-news");
    int n = 0;
    for (const run& r : install.runs) {
      SCOPED_TRACE("start-up " + std::to_string(++n));
      // Destroyed at the end of each pass, so only the folder carries state from one start-up to
      // the next.
      startup s(home.path(), r.language);
      ASSERT_EQ(s.news_requests().size(), 1u);
      EXPECT_EQ(s.news_requests()[0].url, s.base() + "getmess.php?os=os_android");
      EXPECT_TRUE(s.game().logged("Calling home to receive last message..."));
      s.answer("getmess", r.status, r.body);
      EXPECT_EQ(s.shown(), r.shown);
      // Status 0 alone decides whether the reader is finished: it is then removed even if the body
      // is refused. After -1, 503 or no answer it stays in the world.
      const bool handled = r.status == 0;
      EXPECT_EQ(s.w().exists<maker_news>(true), !handled);
      // The two log lines exclude each other. A body with four bars at status 0 is handled but not
      // valid and logs the second line; the well-formed body that comes with 503 is never parsed,
      // so neither line appears.
      const bool valid = handled && news_fields(r.body).has_value();
      EXPECT_EQ(s.game().logged("Message from home received succesfully!"), valid);
      EXPECT_EQ(s.game().logged("Incorrect data received from home :-\\ ... Is this app "
                                "outdated???"),
                handled && !valid);
    }
  }
}

TEST(maker_news, WithNoNetworkNothingIsShownOrAskedAgainDuringTheRun) {
  const temp_folder home("voltmender-news");
  {
    // The inner block ends this start-up before the next one opens the folder. Its message 11 is
    // recorded, which uses up the special case of the first message ever.
    startup first(home.path());
    first.answer("getmess", 0, "msg|11|1|a|b|");
  }
  startup s(home.path());
  s.answer("getmess", -1, "");
  // Ten seconds of the run, through the splash into the menu: no second question.
  s.game().run(600);
  // Reaching the menu shows that the failed reply did not hold up the game. The counts of 1 below
  // rule out a retry at the scene change or after some delay.
  EXPECT_EQ(s.w().scene_name(), "menu");
  EXPECT_EQ(s.news_requests().size(), 1u);
  EXPECT_EQ(s.count_requests().size(), 1u);
  EXPECT_EQ(s.shown(), "");
  // The reader still waits across the scene changes, so a late reply would still count.
  EXPECT_TRUE(s.w().exists<maker_news>(true));
}

// Replies that come late, after the splash and with the menu suspending what it does not show,
// still reach both entities.
TEST(maker_news, LateRepliesAreHandledInTheMenuBesideAnotherScreen) {
  const temp_folder home("voltmender-news");
  {
    startup first(home.path());
    // Records message 11, so that 12 counts as newer in the second start-up. The 7 that follows
    // becomes the stored reference for the game count.
    first.answer("getmess", 0, "msg|11|1|a|b|");
    first.answer("ag.php", 0, "7");
  }
  startup s(home.path());
  ASSERT_TRUE(s.game().run_until([&] { return s.w().scene_name() == "menu"; }, 400));
  s.game().run();
  s.game().tap(70, 698);  // the settings button: the camera leaves the title screen
  // menu_which gives 1 once the camera has arrived at the screen beside the title. Replying before
  // that would test the title screen instead.
  ASSERT_TRUE(s.game().run_until([&] { return menu_which(s.w()) == 1; }, 200));
  s.answer("ag.php", 0, "10");
  s.answer("getmess", 0, "msg|12|1|hola|late news|");
  // The new count is 10 while the reference stays at the 7 of the first start-up. A reply alone
  // does not move the reference once there is one.
  EXPECT_EQ(glob(s.w()).act_games, 10);
  EXPECT_EQ(glob(s.w()).prev_games, 7);
  EXPECT_EQ(s.shown(), "late news");
  EXPECT_FALSE(s.w().exists<maker_news>(true));
  EXPECT_FALSE(s.w().exists<gamecounter>(true));
}

// Only ios has addresses of its own. Android, linux and windows share the android ones, so a
// desktop run asks for the same news and count as an android device.
TEST(maker_news, AskTheServiceOfTheRunningSystem) {
  const struct {
    os_kind os;
    const char* news;
    const char* count;
  } cases[] = {{os_kind::ios, "getmess.php?os=os_ios", "ig.php"},
               {os_kind::android, "getmess.php?os=os_android", "ag.php"},
               {os_kind::linux, "getmess.php?os=os_android", "ag.php"},
               {os_kind::windows, "getmess.php?os=os_android", "ag.php"}};
  for (const auto& c : cases) {
    const temp_folder home("voltmender-news");
    startup s(home.path(), "en", c.os);
    ASSERT_EQ(s.news_requests().size(), 1u);
    ASSERT_EQ(s.count_requests().size(), 1u);
    EXPECT_EQ(s.news_requests()[0].url, s.base() + c.news);
    EXPECT_EQ(s.count_requests()[0].url, s.base() + c.count);
  }
}

// -- the game count ----------------------------------------------------------------------

TEST(count_from_digits, ReadsEveryDigitAsOneNumber) {
  // Characters other than digits are skipped, not treated as an end, so " 1 2 games" joins 1 and 2
  // into 12. No digits give 0, and a number that is too long is held at 999999999.
  const struct {
    const char* body;
    double value;
  } cases[] = {{"9", 9}, {"12\n", 12}, {" 1 2 games", 12},
               {"", 0},  {"none", 0},  {"99999999999999", 999999999}};
  for (const auto& c : cases) EXPECT_EQ(count_from_digits(c.body), c.value) << c.body;
}

TEST(gamecounter, TheFirstCountIsTheReferenceAndARiseShowsUntilTheStorePageIsOpened) {
  struct run {
    int status;
    const char* body;
    bool open_store;   // the player opens the maker's store page after the reply
    double act, prev;  // after the reply (and the opening)
    double stored;     // "previous_games" in the settings file then
  };
  // In the first install 7 finds no reference and becomes it; 9 then stands against 7 for two
  // start-ups, and opening the store copies 9 over the 7 in memory and in the file. In the second,
  // the failed replies after the first success show 7 and 7: the count starts a run at the stored
  // reference, so without an answer there is no rise to show.
  const struct {
    const char* name;
    std::vector<run> runs;
  } installs[] = {
      {"first count, then a rise of two, seen at the store, then no badge",
       {{0, "7", false, 7, 7, 7},
        {0, "9", false, 9, 7, 7},
        {0, "9", false, 9, 7, 7},
        {0, "9", true, 9, 9, 9},
        {0, "9", false, 9, 9, 9}}},
      {"failures are silent and keep the stored reference",
       {{-1, "", false, -1, -1, -1},
        {0, "7", false, 7, 7, 7},
        {503, "12", false, 7, 7, 7},
        {no_answer, "", false, 7, 7, 7},
        {0, "12", false, 12, 7, 7}}},
  };
  for (const auto& install : installs) {
    SCOPED_TRACE(install.name);
    const temp_folder home("voltmender-count");
    int n = 0;
    for (const run& r : install.runs) {
      SCOPED_TRACE("start-up " + std::to_string(++n));
      startup s(home.path());
      EXPECT_TRUE(s.game().logged("How many games from HALVO games in store??"));
      s.answer("ag.php", r.status, r.body);
      // Must come after the reply, because opening the page makes the current count the reference.
      // Before it, the 9 would not be known yet.
      if (r.open_store) open_maker_store(s.w());
      EXPECT_EQ(glob(s.w()).act_games, r.act);
      EXPECT_EQ(glob(s.w()).prev_games, r.prev);
      // The fallback -5 is expected by no row, so a missing key cannot pass for the -1 that means
      // no reference yet.
      EXPECT_EQ(ini_file(home.file("voltmender.dat")).read_real("HALVO", "previous_games", -5),
                r.stored);
      // As with the news, only a reply of status 0 removes the counter. The single request checked
      // next shows that a failure is not retried.
      EXPECT_EQ(s.w().exists<gamecounter>(true), r.status != 0);
      EXPECT_EQ(s.count_requests().size(), 1u);
      if (r.open_store) {
        ASSERT_EQ(s.game().sys().opened_urls.size(), 1u);
        EXPECT_EQ(s.game().sys().opened_urls[0], build().maker_store_android_url);
      }
    }
  }
}

TEST(open_maker_store, OpensThePageOfTheRunningSystemsStore) {
  const struct {
    os_kind os;
    std::string url;
  } cases[] = {{os_kind::ios, build().maker_store_ios_url},
               {os_kind::android, build().maker_store_android_url},
               {os_kind::linux, build().maker_store_android_url}};
  for (const auto& c : cases) {
    // The count request is left unanswered here: the page opens whether or not a count has
    // arrived.
    const temp_folder home("voltmender-count");
    startup s(home.path(), "en", c.os);
    open_maker_store(s.w());
    ASSERT_EQ(s.game().sys().opened_urls.size(), 1u);
    EXPECT_EQ(s.game().sys().opened_urls[0], c.url);
  }
}

// -- the badge, in real pixels -------------------------------------------------------------

// Red pixels of the badge's disc around (x, y) of a screenshot.
int badge_red(const test::screen_pixels& shot, int x, int y) {
  // Looks at a square about 32 pixels wide, roughly a thousand pixels. The callers ask for more
  // than 400 red ones, so a few stray red pixels are not taken for a badge.
  return shot.count(x - 16, y - 16, x + 16, y + 16,
                    [](test::rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; });
}

TEST(new_games_badge, ShowsOnTheMakersLogoAndStoreButtonUntilTheStorePageIsOpened) {
  const temp_folder home("voltmender-badge");
  {
    startup first(home.path());
    first.answer("ag.php", 0, "7");
  }
  // Only this start-up draws real pixels, as only this one takes screenshots. The first merely
  // stores the reference 7, and the 9 below makes the rise that lights the badge.
  startup s(home.path(), "en", os_kind::linux, test::pixels::real);
  s.answer("ag.php", 0, "9");
  ASSERT_TRUE(s.game().run_until([&] { return s.w().scene_name() == "menu"; }, 400));
  s.game().run();
  const temp_folder out;
  test::screen_pixels shot;
  // Each call overwrites the shared shot. The steps stop at the first failure and could leave the
  // previous picture in it, so every call is wrapped in an ASSERT before pixels are counted.
  // keep_copy gives an empty string when it has nothing to report.
  auto look = [&](const char* name) {
    const std::string path = out.file(name);
    return s.game().screenshot(path) && shot.load(path) &&
           test::keep_copy(path, "VM_SCREENS_DIR").empty();
  };
  // Held by reference, because the store button's place is worked out after the camera has moved
  // and needs the view as it is then.
  const view& v = s.w().current_view();

  const maker_logo* logo = s.w().first<maker_logo>();
  ASSERT_NE(logo, nullptr);
  const picture_def* pic = gfx::picture_info(logo->sprite);
  ASSERT_NE(pic, nullptr);
  // The logo's position is its centre, so half the picture's size leads to its top right corner,
  // and the badge sits 10 pixels in from both edges. Subtracting the view turns world into screen
  // coordinates.
  const int lx = int(logo->x + pic->width / 2.0 - 10 - v.x);
  const int ly = int(logo->y - pic->height / 2.0 + 10 - v.y);
  ASSERT_TRUE(look("title.png"));
  EXPECT_GT(badge_red(shot, lx, ly), 400) << "no badge on the logo";

  ASSERT_TRUE(s.game().tap_entity(logo->id()));
  ASSERT_TRUE(s.game().run_until([&] { return menu_which(s.w()) == 1; }, 200));
  s.game().run(5);
  // menu_which is 1 for the settings screen as well, so finding this button is what proves that
  // the logo led to the right screen.
  const mb_makerstore* store = s.w().first<mb_makerstore>();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->x, menu_width(s.w()) + 25);
  // Unlike the logo, the store button is placed by its top left corner, so its full width is added
  // and nothing is taken from y.
  const int sx = int(store->x + store->width - 10 - v.x), sy = int(store->y + 10 - v.y);
  ASSERT_TRUE(look("credits.png"));
  EXPECT_GT(badge_red(shot, sx, sy), 400) << "no badge on the store button";

  // A press inside that ends inside opens the page and clears the badge.
  const double px = store->x - v.x + 30, py = store->y - v.y + 60;
  s.game().press(px, py);
  s.game().run();
  s.game().release(px, py);
  s.game().run(2);
  ASSERT_EQ(s.game().sys().opened_urls.size(), 1u);
  EXPECT_EQ(s.game().sys().opened_urls[0], build().maker_store_android_url);
  EXPECT_EQ(glob(s.w()).prev_games, 9);
  ASSERT_TRUE(look("credits_seen.png"));
  // Exactly none, where more than 400 were needed before: the same square holds no other red, so
  // the count falls to zero once the badge goes.
  EXPECT_EQ(badge_red(shot, sx, sy), 0);

  s.game().key(key_back);  // back to the title screen
  ASSERT_TRUE(s.game().run_until([&] { return menu_which(s.w()) == 0; }, 200));
  s.game().run(2);
  ASSERT_TRUE(look("title_seen.png"));
  // The spot worked out before the camera left is used again, which holds because the title screen
  // comes back to the same place in the view.
  EXPECT_EQ(badge_red(shot, lx, ly), 0);
}

}  // namespace
}  // namespace vm::game
