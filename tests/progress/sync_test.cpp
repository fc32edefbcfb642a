// The progress sync: the uploader, the downloader and the merge of a server copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/globals.h"
#include "content/upcalls.h"
#include "harness/test_game.h"
#include "harness/title_fixture.h"
#include "menus/menu_controller.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "progress/scope_retrieve.h"
#include "progress/scope_send.h"
#include "progress/store.h"
#include "progress/update_scope.h"

namespace vm::game {
namespace {

// The base ends in a slash because the paths below are joined straight onto it. SetUp puts the
// same text into maker_base_url, so a request to any other address is not found by uploads() or
// downloads().
const std::string base = "http://maker.test/";
// An upload goes to exactly this address, bare question mark included, because the store and the
// id travel in the body. A download carries on after its own question mark with "fb=4242".
const std::string upload_url = base + "vm/savedata.php?";
const std::string download_url = base + "vm/loaddata.php?";
// The id is held as a double but has to go out as a whole number: the tests expect the text
// "4242", with no decimals, in the body and in the download address.
constexpr double player = 4242;
const std::string token = "tok-Ada-1";

// A form body's value back as text: "%XX" is a byte and "+" a space.
std::string form_decode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both hex digits must be present, so a "%" among the last two characters is copied as it
    // stands. "%26" becomes "&" and i moves on by two, the loop's own step taking it past the last
    // digit. Where the text after "%" does not begin as a hex number, std::stoi throws and the
    // test fails.
    if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

// The store an upload carried, and the id it named: "sc=" + store + "&fb=" + id.
struct upload_form {
  std::string store;
  std::string fb;
};
// Strict on purpose: the body must start with "sc=", hold exactly one "&" and go on with "fb=".
// Anything else gives an empty form, which then fails the comparisons in the tests. A stray "&"
// inside the store therefore shows up as a broken upload and not as a shortened store.
upload_form read_upload(const std::string& body) {
  const std::size_t amp = body.find('&');
  if (body.rfind("sc=", 0) != 0 || amp == std::string::npos ||
      body.find('&', amp + 1) != std::string::npos)
    return {};
  const std::string fb = body.substr(amp + 1);
  if (fb.rfind("fb=", 0) != 0) return {};
  // The store lies between the "sc=" and the "&": for "sc=ab&fb=42" the "&" is at 5, so two
  // characters are taken from position 3. The split comes before the decoding, since a decoded
  // store may itself contain "&". The id is returned undecoded.
  return {form_decode(body.substr(3, amp - 3)), fb.substr(3)};
}

// Packs of the test's own: pack 0 has three robots of eight levels (so its store is of real
// size), pack 1 two robots of three levels, and pack 2 has no file.
class sync_test : public ::testing::Test {
 protected:
  test::test_game game;
  temp_folder data;
  // Counted up by the hook that SetUp installs. Tests that look for an exact count within a loop
  // set it back to 0 first.
  int menu_refreshes = 0;

  void SetUp() override {
    std::string robot8 = "levels=8\n";
    for (int l = 1; l <= 8; ++l)
      robot8 += "level_" + std::to_string(l) + "=" + std::to_string(l) + "\n";
    const std::string robot3 = "levels=3\nlevel_1=0\nlevel_2=1\nlevel_3=2\n";
    ASSERT_TRUE(atomic_write(data.file("pack_00.dat"), "[HEADER]\nrobots=3\n[ROBOT_0]\n" + robot8 +
                                                           "[ROBOT_1]\n" + robot8 + "[ROBOT_2]\n" +
                                                           robot8));
    ASSERT_TRUE(atomic_write(data.file("pack_01.dat"),
                             "[HEADER]\nrobots=2\n[ROBOT_0]\n" + robot3 + "[ROBOT_1]\n" + robot3));
    // The sync objects need a running scene to live in and to be stepped by game.run(), so an
    // empty one is started before anything else touches the world.
    scene play;
    play.name = "playground";
    w().add_scene(play);
    w().start_scene("playground");
    // The folder has to be set before define_levels, which builds the store from the pack files it
    // finds there. Later, the merge tests count on these packs' robot numbers.
    w().places.data_dir = data.path();
    reset_globals(w());
    glob(w()).services.maker_base_url = base;
    upcalls_of(w()).menu_progress_changed = [this](world&) { ++menu_refreshes; };
    define_levels(w());
  }

  world& w() { return game.w(); }
  kv_map& store() { return glob(w()).player_scope; }
  // The id decides whether there is any syncing at all, while the status decides whether the token
  // goes along as a header. Tests that sign in after their first save do so to keep that save from
  // starting an uploader.
  void sign_in(bool with_token = true) {
    glob(w()).my_fb_id = player;
    game.social_net().token = token;
    game.social_net().set_status(with_token ? "AUTHORISED" : "PROCESSING");
  }
  std::vector<fake_http_request> uploads() { return game.web().sent(upload_url); }
  std::vector<fake_http_request> downloads() { return game.web().sent(download_url); }
  // Decodes the n-th upload, counted from 0, back into a store. at() throws when there is no such
  // upload, and a text that does not parse gives an empty map, which differs from any store built
  // in SetUp.
  kv_map uploaded_store(std::size_t n) {
    return kv_map::read(read_upload(uploads().at(n).body).store).value_or(kv_map{});
  }
  // Reads the file afresh and not the store in memory, so a comparison with store() proves that a
  // save took place.
  kv_map saved_store() {
    const ini_file f(scope_path(w()));
    return kv_map::read(f.read_string("Saved", "0", "")).value_or(kv_map{});
  }
  // Frames until `n` uploads have been sent, at most `limit`.
  bool run_until_uploads(std::size_t n, int limit) {
    return game.run_until([&] { return uploads().size() >= n; }, limit);
  }
};

// -- the uploader ----------------------------------------------------------------------------

TEST_F(sync_test, ManySavesMakeOneUploaderThatSendsTheStoreOfItsMomentOnce) {
  sign_in();
  // The five saves write 100 to 104. The request is built in a later frame from the store of that
  // moment, so 104 is the value that must arrive.
  for (int i = 0; i < 5; ++i) {
    store().set(level_key(0, 0, 0, "high"), 100 + i);
    save_player_scope(w());
  }
  EXPECT_EQ(w().count<scope_send>(true), 1);
  EXPECT_TRUE(uploads().empty());  // not in the frame of the saves

  game.run();
  ASSERT_EQ(uploads().size(), 1u);
  // Copied, because uploads() returns a new vector on each call and a reference into it would not
  // outlive the statement.
  const fake_http_request sent = uploads()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, upload_url);
  EXPECT_EQ(read_upload(sent.body).fb, "4242");
  EXPECT_EQ(uploaded_store(0).number(level_key(0, 0, 0, "high")), 104);
  EXPECT_EQ(sent.headers, (http_headers{"Authorization: Bearer " + token}));
  // The address and the body are logged, the header is not. The check at the end of the test
  // relies on that split: the token must not turn up in any log line.
  EXPECT_TRUE(game.logged(upload_url + sent.body));

  // Saves while the request is out are not sent on their own, however long it takes.
  store().set(level_key(0, 0, 0, "high"), 555);
  save_player_scope(w());
  // Forty seconds, far beyond the five of a retry, so an uploader that took silence for a failure
  // would be caught sending twice.
  game.run(40 * 60);
  EXPECT_EQ(uploads().size(), 1u);
  EXPECT_EQ(w().count<scope_send>(true), 1);

  // Status 0 with a body is how a successful answer arrives. An HTTP error comes with its code,
  // such as 503, and a request that got no answer with -1.
  game.web().reply(sent.id, 0, "OK");
  game.run();
  EXPECT_FALSE(w().exists<scope_send>(true));
  const auto log = game.log();
  const auto updated = std::find(log.begin(), log.end(), "Player data updated on server.");
  // The server's own answer is logged as the line right after the success message, so both
  // iterators are checked before the second is read.
  ASSERT_NE(updated, log.end());
  ASSERT_NE(updated + 1, log.end());
  EXPECT_EQ(*(updated + 1), "OK");

  // The first save after it has finished starts the next upload, of the store as it is then.
  save_player_scope(w());
  game.run();
  ASSERT_EQ(uploads().size(), 2u);
  EXPECT_EQ(uploaded_store(1).number(level_key(0, 0, 0, "high")), 555);
  for (const std::string& line : game.log()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(sync_test, AFailedUploadIsSentAgainFiveSecondsLaterWithTheStoreOfThen) {
  sign_in();
  store().set(level_key(0, 1, 2, "perc"), 40);
  save_player_scope(w());
  game.run();
  ASSERT_EQ(uploads().size(), 1u);
  game.web().reply(uploads()[0].id, 503, "down");
  game.run();
  EXPECT_TRUE(game.logged("Error uploading player data. Trying again in 5 seconds"));
  EXPECT_EQ(w().count<scope_send>(true), 1);

  // Changed between the failure and the retry: 90 in the second upload shows that the body is
  // built again for each attempt, where a kept copy of the first would still say 40.
  store().set(level_key(0, 1, 2, "perc"), 90);
  save_player_scope(w());  // the uploader is still there: no second one
  EXPECT_EQ(w().count<scope_send>(true), 1);
  // The five second wait is boxed in from both sides: nothing new after 240 frames, then the
  // second upload within 120 more, so before about frame 360.
  game.run(4 * 60);
  EXPECT_EQ(uploads().size(), 1u);
  ASSERT_TRUE(run_until_uploads(2, 2 * 60));
  EXPECT_EQ(uploaded_store(1).number(level_key(0, 1, 2, "perc")), 90);

  game.web().reply(uploads()[1].id, 0, "OK");
  game.run();
  EXPECT_FALSE(w().exists<scope_send>(true));
  EXPECT_TRUE(game.logged("Player data updated on server."));
}

TEST_F(sync_test, OnlyASignedInPlayerUploadsAndOnlyATokenMakesAHeader) {
  const struct {
    const char* what;
    double fb_id;
    bool token;
    bool uploads;
  } cases[] = {
      {"nobody signed in", -1, false, false},
      {"an id of 0", 0, true, false},
      {"signed in with a token", player, true, true},
      {"an id but no token yet", player, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The requests here are never answered, so the uploader of an earlier case would still be
    // waiting and would swallow this case's save. It is removed, and given a frame to go, before
    // the request list is emptied.
    for (scope_send* s : w().each<scope_send>(true)) s->destroy();
    game.run();
    game.web().requests.clear();
    // The header follows this status, not the mere presence of a token text. In the last case the
    // id is valid and the status "IDLE", so the upload goes out with no header.
    game.social_net().set_status(c.token ? "AUTHORISED" : "IDLE");
    glob(w()).my_fb_id = c.fb_id;
    save_player_scope(w());
    game.run();
    ASSERT_EQ(uploads().size(), c.uploads ? 1u : 0u);
    // Without an upload there is no element 0 whose headers could be read.
    if (!c.uploads) continue;
    const http_headers expected =
        c.token ? http_headers{"Authorization: Bearer " + game.social_net().token} : http_headers{};
    EXPECT_EQ(uploads()[0].headers, expected);
  }
}

TEST_F(sync_test, TheStoreTravelsEncodedAndComesBackWhole) {
  sign_in();
  // Each character here could break some layer: "&" and "=" the form, "+" and "%" its decoding,
  // the quote and the backslash the store's own text, and the last letter lies outside ASCII.
  store().set("note", "a&b=c+d%20e f\"g\\h|i?é");
  store().set("plus", "+++");
  store().set("percent", "100%");
  save_player_scope(w());
  game.run();
  ASSERT_EQ(uploads().size(), 1u);
  const std::string body = uploads()[0].body;
  // The one "&" left is the separator before "fb=", so those in the note were encoded. A raw "+"
  // would be read back as a space, hence none may appear, neither from the "+++" nor in place of a
  // space.
  EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 1);
  EXPECT_EQ(body.find('+'), std::string::npos);
  const upload_form form = read_upload(body);
  EXPECT_EQ(form.store, store().write());
  EXPECT_EQ(kv_map::read(form.store), std::optional<kv_map>(store()));
}

// -- the downloader --------------------------------------------------------------------------

// A store text of exactly `length` characters that would raise level 0's percentage to 75.
std::string copy_of_length(std::size_t length, double version = 8) {
  kv_map m;
  m.set("version", version);
  m.set(level_key(0, 0, 0, "perc"), 75);
  m.set("padding", "");
  // The padding key is already in, with an empty text, so the bare size includes its name and
  // quotes and each "x" then adds exactly one character. With a bare size of 60, a length of 1024
  // takes 964 of them. A length below the bare size cannot be met and gives the longer text, which
  // is why a test that depends on exact sizes asserts them first.
  const std::size_t bare = m.write().size();
  if (length < bare) return m.write();
  m.set("padding", std::string(length - bare, 'x'));
  return m.write();
}

TEST_F(sync_test, TheDownloaderAsksWithTheTokenAndWaitsForAnAnswer) {
  sign_in();
  start_scope_download(w());
  start_scope_download(w());  // a second sign-in while it waits asks nothing more
  // One downloader although it was started twice, and after the frame one request. Unlike the
  // uploader's, the address itself carries the id.
  EXPECT_EQ(w().count<scope_retrieve>(true), 1);
  game.run();
  ASSERT_EQ(downloads().size(), 1u);
  EXPECT_EQ(downloads()[0].method, "GET");
  EXPECT_EQ(downloads()[0].url, download_url + "fb=4242");
  EXPECT_EQ(downloads()[0].headers, (http_headers{"Authorization: Bearer " + token}));

  // An answer to someone else's request, even one of the same id from elsewhere, is not ours.
  game.web().reply(downloads()[0].id + 100, 0, copy_of_length(2000));
  async_event social_answer;
  social_answer.from = async_event::source::social;
  social_answer.id = downloads()[0].id;
  social_answer.body = copy_of_length(2000);
  w().queue_async(social_answer);
  game.run(30 * 60);
  EXPECT_EQ(downloads().size(), 1u);  // asked once and still waiting
  EXPECT_EQ(w().count<scope_retrieve>(true), 1);
  EXPECT_EQ(store().number(level_key(0, 0, 0, "perc")), 0);

  // With nobody signed in the start must do nothing. The waiting downloader is removed first, or
  // the check for existence would find that one.
  glob(w()).my_fb_id = -1;
  for (scope_retrieve* r : w().each<scope_retrieve>(true)) r->destroy();
  start_scope_download(w());
  EXPECT_FALSE(w().exists<scope_retrieve>(true));
}

// An answer is sorted by status first, then by length: up to 1024 characters counts as no copy,
// 1025 and more as one. After "no copy" the local store is uploaded, so the server gets its first;
// after a merge the merged one is, through the merge's save. A refused copy ends the downloader
// with nothing sent, and a failed request keeps it for another try.
TEST_F(sync_test, EachAnswerOfTheDownloadEndsAsItShould) {
  const struct {
    const char* what;
    int status;
    std::string body;
    std::string logged;
    bool merged;
    bool uploads;         // an upload follows: of the local store, or of the merged one
    bool still_retrying;  // the downloader stays and asks again
  } cases[] = {
      {"no copy, a short text", 0, "NO DATA", "Doesn't exists user's data (NO DATA). Bye bye!",
       false, true, false},
      {"exactly 1024 characters is no copy", 0, copy_of_length(1024),
       "Doesn't exists user's data (" + copy_of_length(1024) + "). Bye bye!", false, true, false},
      {"1025 characters is a copy", 0, copy_of_length(1025), "Player data retrieved from server.",
       true, true, false},
      {"an older copy is refused", 0, copy_of_length(1500, 7), "Player data retrieved from server.",
       false, false, false},
      {"the server is down", 503, "", "Error retrieving player data. Trying again in 5 seconds",
       false, false, true},
      {"no answer at all", -1, "", "Error retrieving player data. Trying again in 5 seconds", false,
       false, true},
  };
  ASSERT_EQ(copy_of_length(1024).size(), 1024u);
  ASSERT_EQ(copy_of_length(1025).size(), 1025u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (scope_retrieve* r : w().each<scope_retrieve>(true)) r->destroy();
    for (scope_send* s : w().each<scope_send>(true)) s->destroy();
    game.run();
    game.web().requests.clear();
    game.clear_log();
    // Set in memory without a save, and before the sign-in, so this reset starts no uploader that
    // would spoil the count below.
    store().set(level_key(0, 0, 0, "perc"), 0);
    sign_in();
    start_scope_download(w());
    game.run();
    ASSERT_EQ(downloads().size(), 1u);
    game.web().reply(downloads()[0].id, c.status, c.body);
    game.run();

    EXPECT_TRUE(game.logged(c.logged));
    EXPECT_EQ(game.logged("Scope updated"), c.merged);
    EXPECT_EQ(store().number(level_key(0, 0, 0, "perc")), c.merged ? 75 : 0);
    EXPECT_EQ(w().exists<scope_retrieve>(true), c.still_retrying);
    // The result is left unused since some cases expect no upload; the next line checks the count
    // either way. Two frames are enough for an uploader started by the answer to send.
    run_until_uploads(1, 2);
    ASSERT_EQ(uploads().size(), c.uploads ? 1u : 0u);
    if (c.uploads) {
      EXPECT_EQ(uploaded_store(0), store());
    }
    if (c.still_retrying) {
      // The same five second window as for uploads: still one request after four seconds, a second
      // one within the next two.
      game.run(4 * 60);
      EXPECT_EQ(downloads().size(), 1u);
      EXPECT_TRUE(game.run_until([&] { return downloads().size() == 2; }, 2 * 60));
    }
  }
}

TEST_F(sync_test, SigningOutStopsBothAndACopyAskedForSomeoneElseIsNotMerged) {
  const struct {
    const char* what;
    bool upload;      // the uploader, else the downloader
    bool fail_first;  // its first request fails, and it waits to try again
    // For the two failed requests this is the id found when the retry falls due. For the two
    // answered ones it is the id found when a good copy arrives, and 777 shows that being signed
    // in is not enough: the copy was asked for by 4242.
    double id_then;   // my_fb_id set before the answer (or the retry)
  } cases[] = {
      {"an upload waiting to try again", true, true, -1},
      {"a download waiting to try again", false, true, -1},
      {"a download answered after a sign-out", false, false, -1},
      {"a download answered after another player signed in", false, false, 777},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (scope_retrieve* r : w().each<scope_retrieve>(true)) r->destroy();
    for (scope_send* s : w().each<scope_send>(true)) s->destroy();
    game.run();
    game.web().requests.clear();
    store().set(level_key(0, 0, 0, "perc"), 0);
    sign_in();
    if (c.upload)
      save_player_scope(w());
    else
      start_scope_download(w());
    game.run();
    const std::vector<fake_http_request> first = c.upload ? uploads() : downloads();
    ASSERT_EQ(first.size(), 1u);
    glob(w()).my_fb_id = c.id_then;
    game.web().reply(first[0].id, c.fail_first ? 503 : 0, copy_of_length(2000));
    // Six seconds, so that a retry due after five would have been sent by now.
    game.run(6 * 60);
    // Counts requests to every address, so a wrongly merged copy would also show through the
    // upload that its save starts.
    EXPECT_EQ(game.web().requests.size(), 1u);  // nothing more asked or sent
    EXPECT_FALSE(w().exists<scope_send>(true));
    EXPECT_FALSE(w().exists<scope_retrieve>(true));
    EXPECT_EQ(store().number(level_key(0, 0, 0, "perc")), 0);
  }
}

// -- the merge -------------------------------------------------------------------------------

struct value_at {
  std::string key;
  std::optional<double> value;  // none: the key is not there
};

// One merge from a store with `local` set into it, of the fresh store's copy with `remote`
// set into it; `expect` is read from the local store afterwards.
struct merge_case {
  const char* what;
  std::vector<value_at> local;
  std::vector<value_at> remote;
  std::vector<value_at> expect;
};

void put(kv_map& m, const value_at& v) {
  // A value of none removes the key, which lets a case describe a store that lacks a key the fresh
  // one has.
  if (v.value)
    m.set(v.key, *v.value);
  else
    m.erase(v.key);
}

// The rules by kind: percentages, scores and achievements take the higher value, maps join their
// bits, and robot and pack percentages stop at 100. Each case starts from the fresh store on both
// sides, so just the keys it lists differ.
TEST_F(sync_test, TheMergeKeepsTheBetterOfEveryValueItNames) {
  const std::string r0 = robot_key(0, 0, "percentage"), r1 = robot_key(0, 1, "percentage"),
                    r2 = robot_key(0, 2, "percentage"), pack0 = pack_key(0, "percentage");
  // Indexes count from 0, so the score belongs to the last level of the last robot of pack 0,
  // where a loop ending one short would miss it.
  const std::string perc = level_key(0, 0, 3, "perc"), high = level_key(0, 2, 7, "high");
  // Worked numbers: robots at 100, 0 and 0 average 33.3, so the pack becomes 34; 100, 100 and 50
  // give 83.3, so 84, above both stored figures. Solved map 8 is bit 3, past the pack's three
  // robots, and ends as the full 7 and not as the 1 that masking would leave. Maps 1 and 4 join to
  // 5. Pack 2 has no file and so no robot count: its 1000 stays, though 150 is still cut to 100.
  const std::vector<merge_case> cases = {
      {"a robot above 100 is 100 and counts 100 in its pack",
       {{r0, 40}},
       {{r0, 120}},
       {{r0, 100}, {pack0, 34}}},
      {"the pack takes the average of its robots, rounded up",
       {{pack0, 5}},
       {{r0, 100}, {r1, 100}, {r2, 50}, {pack0, 10}},
       {{pack0, 84}}},
      {"a pack above 100 is 100", {}, {{pack0, 130}}, {{pack0, 100}}},
      {"a better stored pack figure stays", {{pack0, 90}}, {{r0, 30}}, {{pack0, 90}, {r0, 30}}},
      {"a level's percentage goes up", {{perc, 50}}, {{perc, 75}}, {{perc, 75}}},
      {"a level's high score does not go down", {{high, 900}}, {{high, 500}}, {{high, 900}}},
      {"levels are not clamped", {}, {{perc, 130}}, {{perc, 130}}},
      {"solved robots beyond the pack's are cut to all of them",
       {{pack_key(0, "solvedrobotmap"), 1}},
       {{pack_key(0, "solvedrobotmap"), 8}},
       {{pack_key(0, "solvedrobotmap"), 7}}},
      {"solved robots within the pack join",
       {{pack_key(0, "solvedrobotmap"), 1}},
       {{pack_key(0, "solvedrobotmap"), 4}},
       {{pack_key(0, "solvedrobotmap"), 5}}},
      {"open robots and finished levels join",
       {{pack_key(1, "robotmap"), 1}, {robot_key(1, 1, "levelmap"), 2}},
       {{pack_key(1, "robotmap"), 6}, {robot_key(1, 1, "levelmap"), 5}},
       {{pack_key(1, "robotmap"), 7}, {robot_key(1, 1, "levelmap"), 7}}},
      {"a pack without its file is neither cut nor averaged",
       {{pack_key(2, "percentage"), 20}},
       {{pack_key(2, "solvedrobotmap"), 1000}, {pack_key(2, "percentage"), 150}},
       {{pack_key(2, "solvedrobotmap"), 1000}, {pack_key(2, "percentage"), 100}}},
      {"achievements and the last open pack go up only",
       {{"achievement_10", 2}, {"Last_opened_pack", 2}},
       {{"achievement_10", 1}, {"achievement_01", 3}, {"Last_opened_pack", 1}},
       {{"achievement_10", 2}, {"achievement_01", 3}, {"Last_opened_pack", 2}}},
      {"statistics and the version stay local",
       {{"stats_games", 5}, {"stats_lastrobot", 2}},
       {{"stats_games", 50}, {"stats_lastrobot", 3}, {"version", 9}},
       {{"stats_games", 5}, {"stats_lastrobot", 2}, {"version", 8}}},
      {"keys the merge does not name are not taken",
       {},
       {{robot_key(0, 3, "levelmap"), 3}, {level_key(0, 0, 8, "perc"), 50}, {"coins", 99}},
       {{robot_key(0, 3, "levelmap"), std::nullopt},
        {level_key(0, 0, 8, "perc"), std::nullopt},
        {"coins", std::nullopt}}},
      {"a key missing here takes the copy's value, even a lower one",
       {{perc, std::nullopt}},
       {{perc, -2}},
       {{perc, -2}}},
      {"a key missing on both sides ends as 0",
       {{high, std::nullopt}, {robot_key(1, 0, "levelmap"), std::nullopt}},
       {{high, std::nullopt}, {robot_key(1, 0, "levelmap"), std::nullopt}},
       {{high, 0}, {robot_key(1, 0, "levelmap"), 0}}},
  };
  const kv_map fresh = store();
  for (const merge_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restored for each case, since the merge writes into the store and a raised value would
    // otherwise carry over into the next case.
    store() = fresh;
    for (const value_at& v : c.local) put(store(), v);
    kv_map remote = fresh;
    for (const value_at& v : c.remote) put(remote, v);
    menu_refreshes = 0;
    game.clear_log();
    // The result is 0 for a merged copy and -1 for a refused one.
    ASSERT_EQ(update_scope(w(), remote.write()), 0);
    for (const value_at& v : c.expect) {
      SCOPED_TRACE(v.key);
      // Presence is checked apart from the value, so a key the merge should leave out fails even
      // when it holds 0.
      ASSERT_EQ(store().has(v.key), v.value.has_value());
      if (v.value) {
        EXPECT_EQ(store().number(v.key), *v.value);
      }
    }
    EXPECT_EQ(saved_store(), store());
    EXPECT_EQ(menu_refreshes, 1);
    EXPECT_TRUE(game.logged("Scope updated"));
  }
}

TEST_F(sync_test, ACopyWithoutAVersionOrWithAnOlderOneChangesNothing) {
  // The copy holds better values than the store, 75 and 3, so a merge that should have been
  // refused would be visible.
  kv_map remote = store();
  remote.set(level_key(0, 0, 0, "perc"), 75);
  remote.set("achievement_01", 3);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"version 7 against 8",
       [&] {
         kv_map m = remote;
         m.set("version", 7);
         return m.write();
       }()},
      {"no version",
       [&] {
         kv_map m = remote;
         m.erase("version");
         return m.write();
       }()},
      {"a version that is a text",
       [&] {
         kv_map m = remote;
         // The text "9" would beat 8 if it were converted; a version has to be a number to count.
         m.set("version", "9");
         return m.write();
       }()},
      {"not a store at all", std::string(2000, '{')},
  };
  // Signed in, so that a save made by a refused merge would start an uploader and be noticed
  // below.
  sign_in();
  const kv_map before = store();
  // The file is compared as raw text, which also catches a rewrite that changes the text but not
  // the values.
  const std::string file_before = read_file(scope_path(w())).value_or("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(update_scope(w(), c.text), -1);
    EXPECT_EQ(store(), before);
    EXPECT_EQ(read_file(scope_path(w())).value_or(""), file_before);
    EXPECT_FALSE(w().exists<scope_send>(true));
    EXPECT_EQ(menu_refreshes, 0);
    EXPECT_FALSE(game.logged("Scope updated"));
  }
}

TEST_F(sync_test, ASecondDeviceWithNothingDoneTakesTheServersProgressAndSendsTheMerge) {
  // The first device's copy: levels won, achievements earned, its own statistics.
  kv_map server = store();
  server.set(level_key(0, 1, 4, "perc"), 100);
  server.set(level_key(0, 1, 4, "high"), 1234);
  // The figures fit together: 16 is bit 4, the level won above. One level of eight at 100 gives
  // 12.5, so 13 for the robot, and 13 over three robots gives 4.3, so 5 for the pack. The average
  // worked out in the merge thus agrees with the copy's.
  server.set(robot_key(0, 1, "levelmap"), 16);
  server.set(robot_key(0, 1, "percentage"), 13);
  server.set(pack_key(0, "percentage"), 5);
  server.set("achievement_04", 2);
  server.set("stats_games", 40);
  server.set("stats_strike", 12);
  store().set("stats_games", 1);
  // Saved before the sign-in, so it starts no upload. The first upload seen later must therefore
  // come from the merge.
  save_player_scope(w());

  sign_in();
  start_scope_download(w());
  game.run();
  ASSERT_EQ(downloads().size(), 1u);
  game.web().reply(downloads()[0].id, 0, server.write());
  game.run();
  EXPECT_FALSE(w().exists<scope_retrieve>(true));
  EXPECT_EQ(store().number(level_key(0, 1, 4, "perc")), 100);
  EXPECT_EQ(store().number(level_key(0, 1, 4, "high")), 1234);
  EXPECT_EQ(store().number(robot_key(0, 1, "levelmap")), 16);
  EXPECT_EQ(store().number(robot_key(0, 1, "percentage")), 13);
  EXPECT_EQ(store().number(pack_key(0, "percentage")), 5);
  EXPECT_EQ(store().number("achievement_04"), 2);
  // The local 1 and 0 remain against the copy's 40 and 12, as statistics are not merged.
  EXPECT_EQ(store().number("stats_games"), 1);
  EXPECT_EQ(store().number("stats_strike"), 0);
  ASSERT_TRUE(run_until_uploads(1, 2));
  EXPECT_EQ(uploaded_store(0), store());
}

// -- across scenes and the menu --------------------------------------------------------------

class sync_menu_test : public test::title_screen_test {};

TEST_F(sync_menu_test, BothLiveAcrossScenesAndTheMenuKeepsThemRunningOffScreen) {
  globals& g = glob(w());
  g.services.maker_base_url = base;
  g.my_fb_id = player;
  game.social_net().set_status("AUTHORISED");
  save_player_scope(w());
  start_scope_download(w());
  game.run();
  const scope_send* up = w().first<scope_send>(true);
  const scope_retrieve* down = w().first<scope_retrieve>(true);
  ASSERT_TRUE(up && down);
  // The ids are kept because the scene changes below; from then on both objects are looked up by
  // id and the pointers are no longer used.
  const entity_id up_id = up->id(), down_id = down->id();
  const request_id upload = game.web().last_id(upload_url);
  const request_id download = game.web().last_id(download_url);
  ASSERT_GT(upload, 0);
  ASSERT_GT(download, 0);

  // Makes the menu come up on its title screen, from which the tap below leads to the settings.
  g.initial_menu = 0;
  w().goto_scene("menu");
  game.run(2);
  ASSERT_TRUE(w().exists(up_id));
  ASSERT_TRUE(w().exists(down_id));

  // To the settings screen: the title's corner, where both stand, is out of view.
  game.tap(70, 698);
  ASSERT_TRUE(game.run_until([&] { return menu_which(w()) == 1; }, 200));
  // A suspended object would not take its answer, so both must stay awake although their place is
  // out of view.
  EXPECT_FALSE(w().find(up_id)->suspended());
  EXPECT_FALSE(w().find(down_id)->suspended());
  EXPECT_EQ(game.web().sent(upload_url).size(), 1u);  // the outstanding marks survived

  // The copy of another device, merged while the menu shows: its selectors are to be redrawn.
  kv_map copy = g.player_scope;
  copy.set(level_key(0, 0, 0, "perc"), 100);
  menu_controller& menu = *the_menu(w());
  // Cleared first, so that the 1s checked at the end can only have been set after this point, by
  // the merge's refresh.
  menu.ps_empty_surf = menu.rs_empty_surf = menu.ls_empty_surf = 0;
  game.web().reply(upload, 0, "OK");
  game.web().reply(download, 0, copy.write());
  game.run();
  // Asked by id and not by type: the merge saves the store, which may start a new uploader in
  // place of the finished one.
  EXPECT_FALSE(w().exists(up_id));
  EXPECT_FALSE(w().exists(down_id));
  EXPECT_TRUE(game.logged("Player data updated on server."));
  EXPECT_TRUE(game.logged("Scope updated"));
  EXPECT_EQ(g.player_scope.number(level_key(0, 0, 0, "perc")), 100);
  EXPECT_EQ(menu.ps_empty_surf, 1);
  EXPECT_EQ(menu.rs_empty_surf, 1);
  EXPECT_EQ(menu.ls_empty_surf, 1);
}

}  // namespace
}  // namespace vm::game
