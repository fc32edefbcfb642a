// Social sign-in and invites on the fake social service: the sign-in's polls, its outcomes,
// the settings it writes, the buttons of the settings screen and the coins of an invite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/globals.h"
#include "content/settings.h"
#include "content/upcalls.h"
#include "game/setup.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "harness/title_fixture.h"
#include "menus/menu_controller.h"
#include "menus/menu_settings.h"
#include "online/fb_init.h"
#include "online/mb_facebook.h"
#include "online/mb_fb_invite.h"
#include "platform/headless/fake_http.h"
#include "platform/headless/recording_gfx.h"
#include "platform/input.h"
#include "platform/kv_map.h"
#include "platform/numbers.h"
#include "progress/inventory.h"
#include "progress/scope_retrieve.h"
#include "ui/draw_kit.h"
#include "ui/g_menu_msg.h"

namespace vm::game {
namespace {

// In frames: the first poll comes one second after the start and each later one two seconds after
// the last, so three statuses take 1 + 2 + 2 = 5 seconds.
constexpr int first_poll = frame_rate;
constexpr int later_poll = 2 * frame_rate;

class sign_in_test : public test::title_screen_test {
 protected:
  // The downloads the sign-in started, by the address each asked for.
  std::vector<fake_http_request> downloads() {
    return game.web().sent(glob(w()).services.maker_base_url + "vm/loaddata.php");
  }

  fake_social& net() { return game.social_net(); }
  globals& g() { return glob(w()); }
  // Looked up anew on each call, because the sign-in removes itself when it ends; a pointer kept
  // across frames could be left dangling. Null means that no sign-in is running.
  fb_init* process() { return w().first<fb_init>(true); }
  const pending_prompt* box() { return w().prompt(); }

  // Runs the sign-in through one poll per status, each set just before its poll.
  void poll_through(const std::vector<std::string>& statuses) {
    // The status has to be set before the frames run, since the sign-in reads it at the poll that
    // ends them. If the sign-in is gone, the remaining statuses are left unused.
    bool first = true;
    for (const std::string& s : statuses) {
      if (!process()) return;
      net().set_status(s);
      game.run(first ? first_poll : later_poll);
      first = false;
    }
  }

  // The settings screen, opened from the title and at rest.
  void open_settings() {
    game.tap(70, 698);
    for (int i = 0; i < 200 && menu_which(w()) != 1; ++i) game.run();
    ASSERT_TRUE(w().exists<menu_settings>());
  }
  // A press and release in the middle of a control of the shown screen.
  void click(const entity& e) {
    // Works for controls placed by their centre. Press and release fall in different frames so
    // that the button sees both, and the two frames after them let the action take effect.
    const view& v = w().current_view();
    game.press(e.x - v.x, e.y - v.y);
    game.run();
    game.release(e.x - v.x, e.y - v.y);
    game.run(2);
  }
  // Sets up the signed-in state directly, without a sign-in process and without writing the
  // settings file. Tests that read the file have to store the values themselves.
  void sign_in_as(double id, const std::string& name) {
    net().set_status("AUTHORISED");
    g().Auth = 1;
    g().my_fb_id = id;
    g().name = name;
  }
};

TEST_F(sign_in_test, AFirstSignInTakesTheProfileTwoSecondsAfterAuthorisationAndStartsTheDownload) {
  ASSERT_TRUE(start_fb_init(w()));
  EXPECT_FALSE(start_fb_init(w()));  // one at a time
  EXPECT_TRUE(game.logged("Init facebook stuff"));

  // Only the first poll asks for a login; the two that find PROCESSING just wait, which is why one
  // request is expected after three polls.
  poll_through({"IDLE", "PROCESSING", "PROCESSING"});
  ASSERT_EQ(net().login_requests.size(), 1u);
  EXPECT_EQ(net().login_requests[0], (std::vector<std::string>{"public_profile", "user_friends"}));
  EXPECT_TRUE(game.logged("Ask for Facebook login (IDLE)."));
  EXPECT_EQ(g().Auth, 0);
  EXPECT_TRUE(net().graph_requests.empty());

  // It lives across a change of scene, as the sync does.
  w().goto_scene("menu");
  game.run();
  ASSERT_NE(process(), nullptr);

  net().set_status("AUTHORISED");
  // Auth turns 1 at the poll that finds AUTHORISED, and that same poll sends the profile request.
  // One poll interval is therefore long enough to wait.
  ASSERT_TRUE(game.run_until([&] { return g().Auth == 1; }, later_poll));
  ASSERT_EQ(net().graph_requests.size(), 1u);
  EXPECT_EQ(net().graph_requests[0].what, "me GET");
  EXPECT_TRUE(game.logged("Facebook graph request (me)"));

  kv_map me;
  me.set("id", "4711");
  me.set("name", "Ada");
  net().answer(net().graph_requests[0].id, me);
  // The answer comes at once, but is taken two seconds after the request.
  int frames = 0;
  // my_fb_id stays negative until the profile is taken. The limit of four seconds ends the loop if
  // that never happens.
  while (g().my_fb_id < 0 && frames < 4 * frame_rate) {
    game.run();
    ++frames;
  }
  // The counting starts only after the request has gone out, so it may come out slightly short of
  // two full seconds; two frames are allowed for that.
  EXPECT_GE(frames, 2 * frame_rate - 2);
  EXPECT_LE(frames, 2 * frame_rate);
  EXPECT_EQ(g().my_fb_id, 4711);
  EXPECT_EQ(g().name, "Ada");
  EXPECT_TRUE(game.logged("Facebook response (me) received"));
  EXPECT_EQ(load_setting(w(), "FACEBOOK", "authorised", -1.0), 1);
  EXPECT_EQ(load_setting(w(), "FACEBOOK", "id", -1.0), 4711);
  // The sign-in hands over to this entity, which sends the download a frame later. By then the
  // sign-in has removed itself, with no message and no sign-out.
  EXPECT_EQ(w().count<scope_retrieve>(true), 1);
  game.run(1);
  ASSERT_EQ(downloads().size(), 1u);
  EXPECT_TRUE(downloads()[0].url.ends_with("fb=4711"));
  EXPECT_EQ(process(), nullptr);
  EXPECT_EQ(box(), nullptr);
  EXPECT_EQ(net().logouts, 0);
}

struct attempt_case {
  const char* name;
  bool asked_before;  // an earlier attempt of this run asked for a sign-in
  std::vector<std::string> statuses;
  std::vector<std::string> log_lines;  // "Ask for ..." lines, in order
  bool failed;                         // ended with message 151 and a sign-out
};

TEST_F(sign_in_test, ARefusedOrFailedSignInEndsWithTheMessageOnlyOnceASignInWasAsked) {
  // Whether a login was already asked for decides the outcome. In the third row the first DENIED
  // finds no earlier request and asks, and the second ends the sign-in. With an earlier request
  // the first DENIED or FAILED ends it at once. IDLE asks again in either case, and PROCESSING
  // only waits.
  const std::vector<attempt_case> cases = {
      {"denied at the next poll", false, {"IDLE", "DENIED"}, {"IDLE"}, true},
      {"failed at the next poll", false, {"IDLE", "PROCESSING", "FAILED"}, {"IDLE"}, true},
      {"denied before any request asks", false, {"DENIED", "DENIED"}, {"DENIED"}, true},
      {"failed before any request asks", false, {"FAILED", "PROCESSING"}, {"FAILED"}, false},
      {"second attempt denied at once", true, {"DENIED"}, {}, true},
      {"second attempt failed at once", true, {"FAILED"}, {}, true},
      {"second attempt idle asks again", true, {"IDLE", "PROCESSING"}, {"IDLE"}, false},
  };
  for (const attempt_case& c : cases) {
    SCOPED_TRACE(c.name);
    // This flag lives in the globals and outlasts an attempt, so each row sets it afresh;
    // otherwise the request made in one row would change the next.
    g().AskedForLogin = c.asked_before ? 1 : 0;
    g().Auth = 0;
    net().login_requests.clear();
    net().logouts = 0;
    game.clear_log();
    const std::string settings_before = load_setting(w(), "FACEBOOK", "authorised", "0");
    ASSERT_TRUE(start_fb_init(w()));
    poll_through(c.statuses);

    std::vector<std::string> asked;
    // The fixed text before the status is 24 characters long and two more close it. "Ask for
    // Facebook login (IDLE)." has 30, so 30 - 26 = 4 characters from position 24 give "IDLE".
    for (const std::string& line : game.log())
      if (line.rfind("Ask for Facebook login (", 0) == 0)
        asked.push_back(line.substr(24, line.size() - 26));
    EXPECT_EQ(asked, c.log_lines);
    EXPECT_EQ(net().login_requests.size(), c.log_lines.size());
    EXPECT_EQ(g().Auth, 0);
    // A row that does not fail leaves its sign-in waiting for the next poll, without a message and
    // without a sign-out.
    EXPECT_EQ(process() == nullptr, c.failed);
    EXPECT_EQ(net().logouts, c.failed ? 1 : 0);
    if (c.failed) {
      ASSERT_NE(box(), nullptr);
      EXPECT_EQ(box()->text, message(w(), 151));
    } else {
      EXPECT_EQ(box(), nullptr);
    }
    // An attempt that ends without authorisation must not touch the stored choice, whether it
    // failed or is still waiting.
    EXPECT_EQ(load_setting(w(), "FACEBOOK", "authorised", "0"), settings_before);
    // A sign-in that is still waiting has to go, because start_fb_init refuses a second one and
    // the next row would fail at its start.
    if (process()) w().remove(process()->id());
    for (int i = 0; i < 5 && box(); ++i) {
      game.key(key_enter);
      game.run();
    }
    // A box left open here would be taken for the message of the next row, so the test stops
    // instead.
    ASSERT_EQ(box(), nullptr);
  }
}

TEST_F(sign_in_test, AProfileWithoutAUsableIdLeavesTheSignInIdleWithoutADownload) {
  ASSERT_TRUE(start_fb_init(w()));
  poll_through({"AUTHORISED"});
  game.run(2 * frame_rate);  // no answer yet: it looks again every second
  kv_map me;
  me.set("id", "0");
  me.set("name", "Nobody");
  // at() throws when no request was sent, which fails the test instead of reading past the end of
  // the list.
  net().answer(net().graph_requests.at(0).id, me);
  game.run(frame_rate);
  // The name is taken even though the id is of no use, but no download starts, as it would need
  // the id in its address.
  EXPECT_EQ(g().name, "Nobody");
  EXPECT_EQ(g().Auth, 1);
  EXPECT_EQ(w().count<scope_retrieve>(true), 0);
  EXPECT_TRUE(downloads().empty());
  ASSERT_NE(process(), nullptr);
  // A timer at -1 is not running. With all of them stopped the sign-in stays in the world but does
  // nothing more by itself.
  for (int t = 0; t < timer_count; ++t) EXPECT_EQ(process()->timers[std::size_t(t)], -1);
  EXPECT_EQ(box(), nullptr);
}

TEST(sign_in_start_up, AStoredSignInSignsInAgainSilentlyAtTheFirstPoll) {
  test::test_game game;
  // Stored before setup_game, because start-up reads this value to decide whether to begin a
  // sign-in.
  save_setting(game.w(), "FACEBOOK", "authorised", 1.0);
  game.social_net().set_status("AUTHORISED");
  setup_game(game.w());
  ASSERT_TRUE(game.run_until([&] { return game.w().exists<fb_init>(true); }, 10));
  EXPECT_EQ(glob(game.w()).Auth, 0);  // not until the service says so
  game.run(first_poll);
  EXPECT_EQ(glob(game.w()).Auth, 1);
  // The service is already authorised at the first poll, so the player is not asked again and only
  // the profile request goes out.
  EXPECT_TRUE(game.social_net().login_requests.empty());
  ASSERT_EQ(game.social_net().graph_requests.size(), 1u);
}

TEST(sign_in_start_up, ABuildWithoutASocialApplicationRenewsNothing) {
  test::test_game game;
  save_setting(game.w(), "FACEBOOK", "authorised", 1.0);
  save_setting(game.w(), "SERVICES", "social_app_id", "");
  setup_game(game.w());
  // Long enough for the first poll after one second and the next after three, had a sign-in been
  // started.
  game.run(3 * frame_rate);
  EXPECT_TRUE(glob(game.w()).services.social.app_id.empty());
  EXPECT_FALSE(game.w().exists<fb_init>(true));
  EXPECT_TRUE(game.social_net().login_requests.empty());
}

// -- the buttons -----------------------------------------------------------------------------

TEST_F(sign_in_test, TheSignInButtonSignsOutAtOnceWhileSignedInAndStartsOneSignInOtherwise) {
  // The file and the globals are both filled in, so the checks below can tell whether signing out
  // clears both of them.
  save_setting(w(), "FACEBOOK", "authorised", 1.0);
  save_setting(w(), "FACEBOOK", "id", 4711.0);
  sign_in_as(4711, "Ada");
  open_settings();
  mb_facebook* button = w().first<mb_facebook>();
  ASSERT_NE(button, nullptr);
  click(*button);
  EXPECT_EQ(g().Auth, 0);
  EXPECT_EQ(g().my_fb_id, -1);
  // The fallback differs from the expected value in both reads, -1 against 0 here and 0 against -1
  // below, so a missing key would fail the check.
  EXPECT_EQ(load_setting(w(), "FACEBOOK", "authorised", -1.0), 0);
  EXPECT_EQ(load_setting(w(), "FACEBOOK", "id", 0.0), -1);
  EXPECT_EQ(net().logouts, 1);
  EXPECT_FALSE(w().exists<fb_init>(true));
  EXPECT_EQ(box(), nullptr);  // no question asked

  // Now signed out, the same button starts a sign-in. The third click finds it running and adds no
  // second one.
  click(*button);
  EXPECT_EQ(w().count<fb_init>(true), 1);
  click(*button);
  EXPECT_EQ(w().count<fb_init>(true), 1);
}

TEST_F(sign_in_test, AnInviteOfThreeFriendsPaysThirtyCoinsSavesThemAndThanksThePlayer) {
  sign_in_as(4711, "Ada");
  open_settings();
  set_coins(w(), 25);
  mb_fb_invite* button = w().first<mb_fb_invite>();
  ASSERT_NE(button, nullptr);
  click(*button);
  ASSERT_EQ(net().invites.size(), 1u);
  // The service records its arguments joined by bars: title and text from the message table, the
  // picture's address, and an empty last part.
  EXPECT_EQ(net().invites[0].what,
            message(w(), 5) + "|" + message(w(), 6) + "|" + build().invite_picture_url + "|");
  EXPECT_EQ(g().coins, 25);  // nothing until the service answers

  kv_map result;
  // The answer lists the invited friends with commas between them. Each is worth 10 coins, so
  // three give 30 and the balance goes from 25 to 55.
  result.set("to", "1001,1002,1003");
  net().answer(net().invites[0].id, result);
  game.run(2);
  EXPECT_EQ(g().coins, 55);
  // The balance is held in the globals, the inventory map and the saved file, and all three must
  // agree, or the coins would be lost at the next start.
  EXPECT_EQ(g().inventory.number("vm_coins"), 55);
  const auto saved = secure_load(inventory_path(w()));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->number("vm_coins"), 55);
  // Message 152 is put together when the invite is paid, so that it carries the amount. The popup
  // below refers to it by number.
  EXPECT_EQ(message(w(), 152), message(w(), 9) + " 30 " + message(w(), 62));
  EXPECT_GE(g().player_scope.number("achievement_08"), 1);
  const g_menu_msg* popup = w().first<g_menu_msg>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->gm_title, 153);
  EXPECT_EQ(popup->gm_mess1, 8);
  EXPECT_EQ(popup->gm_mess2, 152);
  EXPECT_EQ(popup->w_obj, 800);
  EXPECT_EQ(popup->my_x_close, 0);
  const menu_settings* screen = w().first<menu_settings>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(popup->y, screen->y + 50);
  // The map is emptied once the answer is taken. The ten further frames below check that the same
  // answer is not paid again.
  EXPECT_TRUE(button->invite_map.empty());
  game.run(10);
  EXPECT_EQ(g().coins, 55);  // paid once
}

TEST_F(sign_in_test, TheInviteButtonSignedOutStartsASignInAndSendsNoInvite) {
  open_settings();
  click(*w().first<mb_fb_invite>());
  EXPECT_TRUE(net().invites.empty());
  EXPECT_EQ(w().count<fb_init>(true), 1);
}

TEST_F(sign_in_test, WithoutAnInviteDialogTheInviteButtonStaysDimmedAndSaysWhy) {
  // Set before the screen opens. Being signed in rules out the other reason for a dimmed button,
  // so only the missing dialog can explain it.
  net().has_invites = false;
  sign_in_as(4711, "Ada");
  open_settings();
  mb_fb_invite* button = w().first<mb_fb_invite>();
  ASSERT_NE(button, nullptr);
  const double coins = g().coins;
  // Drops what was drawn before the click, so only the frames of the click are searched.
  game.recording()->clear();
  click(*button);
  EXPECT_TRUE(net().invites.empty());
  EXPECT_FALSE(w().exists<fb_init>(true));
  EXPECT_EQ(g().coins, coins);
  // The two flags work in opposite ways: one drawing of the explanation is enough for said, while
  // each drawing of message 148 must be under half opacity for dimmed to hold.
  bool said = false, dimmed = true;
  for (const draw_record* r : game.recording()->of("text")) {
    if (r->text == message(w(), 148)) dimmed = dimmed && r->alpha < 0.5;
    said = said || r->text == "Invites need the mobile app";
  }
  EXPECT_TRUE(said);
  EXPECT_TRUE(dimmed);
}

// -- how the buttons look --------------------------------------------------------------------

struct button_case {
  const char* name;
  std::string status;
  double id;
  bool app;  // the build has a social application
  std::vector<std::string> texts;
  colour title;
};

TEST_F(sign_in_test, TheSignInButtonSaysHowTheSignInStandsInTheLightsColour) {
  // The status alone does not settle the look: AUTHORISED with an id of 1 still shows
  // "Connecting", and only 4711 gives "Connected". A refusal looks the same as never having signed
  // in. The title and the light share one colour in every row.
  const std::vector<button_case> cases = {
      {"signed out",
       "IDLE",
       -1,
       true,
       {"Sign in", "Sign in with Facebook", "to save your progress"},
       c_red},
      {"refused",
       "DENIED",
       -1,
       true,
       {"Sign in", "Sign in with Facebook", "to save your progress"},
       c_red},
      {"waiting for the player",
       "PROCESSING",
       -1,
       true,
       {"Connecting", "Loading your profile..."},
       c_yellow},
      {"profile not yet known",
       "AUTHORISED",
       1,
       true,
       {"Connecting", "Loading your profile..."},
       c_yellow},
      {"signed in", "AUTHORISED", 4711, true, {"Connected", "Signed in as", "Ada"}, c_green},
      {"no application",
       "IDLE",
       -1,
       false,
       {"Sign in", "Sign-in is not set up", "in this build of the game"},
       c_red},
  };
  open_settings();
  // Kept because the rows overwrite the setting: each one either puts this value back or empties
  // it, so their order does not matter.
  const std::string app = g().services.social.app_id;
  for (const button_case& c : cases) {
    SCOPED_TRACE(c.name);
    net().set_status(c.status);
    g().my_fb_id = c.id;
    g().name = "Ada";
    g().services.social.app_id = c.app ? app : "";
    game.recording()->clear();
    game.run();
    const mb_facebook* b = w().first<mb_facebook>();
    ASSERT_NE(b, nullptr);
    std::vector<std::string> texts;
    colour first = c_black;
    // The records are in screen pixels.
    const double bx = b->x - w().current_view().x, by = b->y - w().current_view().y;
    // Keeps only texts within 205 pixels across and 58 down of the button's centre, which is its
    // box of 410 by 116. Other controls of the screen draw text in the same frame.
    for (const draw_record* r : game.recording()->of("text")) {
      // Each text is drawn outlined: its last copy is the one in its own colour.
      if (r->args.size() < 2 || std::abs(r->args[0] - bx) > 205 || std::abs(r->args[1] - by) > 58)
        continue;
      // Black copies are the outline. Of the rest, the first gives the title's colour, and repeats
      // in a row count once, so several drawings of "Sign in" add a single entry to the list.
      if (r->col == c_black) continue;
      if (texts.empty()) first = r->col;
      if (texts.empty() || texts.back() != r->text) texts.push_back(r->text);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_TRUE(first == c.title);
    // The light is looked for as a circle with 10 as its third argument, in the same colour as the
    // title.
    bool lit = false;
    for (const draw_record* r : game.recording()->of("circle"))
      lit = lit || (r->col == c.title && r->args.size() >= 3 && r->args[2] == 10);
    EXPECT_TRUE(lit);

    // Without an application a press starts nothing.
    if (!c.app) {
      click(*b);
      EXPECT_FALSE(w().exists<fb_init>(true));
    }
  }
}

// The colour at the centre of the sign-in button's status light, and the brightest of the
// invite button's title, on a screenshot of the settings screen.
struct settings_look {
  test::rgb light;
  test::rgb invite_title;
};

// Starts a game of its own for each look, so the three pictures share no state. The sign-in state
// is put straight into the globals before the settings screen opens, and no sign-in has to run.
settings_look look_of_settings(double auth, double id, const std::string& status,
                               const std::string& folder_name) {
  test::test_game game(pixels::real);
  setup_game(game.w());
  world& w = game.w();
  EXPECT_TRUE(game.run_until([&] { return w.scene_name() == "menu"; }, 400));
  game.run();
  game.social_net().set_status(status);
  glob(w).Auth = auth;
  glob(w).my_fb_id = id;
  glob(w).name = "Ada";
  game.tap(70, 698);
  game.run_until([&] { return menu_which(w) == 1; }, 200);
  // Gives the screen time to settle after the camera arrives, before the picture is taken.
  game.run(30);
  const std::string path = game.save_file("settings_" + folder_name + ".png");
  EXPECT_TRUE(game.screenshot(path));
  EXPECT_EQ(test::keep_copy(path, "VM_SCREENSHOT_DIR"), "");
  test::screen_pixels shot;
  EXPECT_TRUE(shot.load(path));
  const view& v = w.current_view();
  const mb_facebook* sign_in = w.first<mb_facebook>();
  const mb_fb_invite* invite = w.first<mb_fb_invite>();
  // The EXPECTs above do not stop the function, so a missing button or an unloaded picture has to
  // be caught here before either is used.
  if (!sign_in || !invite || shot.width() == 0) return {};
  settings_look out;
  // The light's centre is 20 pixels to the left of but_x and 20 above the button's middle.
  out.light = shot.at(int(sign_in->but_x - 20 - v.x), int(sign_in->y - 20 - v.y));
  // The title's letters in the box's left part, above the centre.
  test::rgb best{0, 0, 0};
  // The box is 410 wide around its centre, so x - 205 is its left edge and the search starts 10
  // pixels inside it. It covers 150 by 30 pixels.
  const int left = int(invite->x - 205 + 10 - v.x), top = int(invite->y - 40 - v.y);
  for (int yy = top; yy < top + 30; ++yy)
    for (int xx = left; xx < left + 150; ++xx) {
      const test::rgb p = shot.at(xx, yy);
      // Brightness is the sum of the channels; full yellow gives 255 + 255 + 0 = 510. Taking the
      // maximum finds the fill of the letters without knowing where they lie, since outlines and
      // soft edges are darker.
      if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
    }
  out.invite_title = best;
  return out;
}

TEST(sign_in_look, TheLightTurnsFromRedToYellowToGreenAndTheInviteButtonLightsOnceSignedIn) {
  // Auth 0 with an id of -1 is the signed-out state. A high red with a low green means red, not
  // yellow.
  const settings_look signed_out = look_of_settings(0, -1, "IDLE", "signed_out");
  EXPECT_GT(signed_out.light.r, 200);
  EXPECT_LT(signed_out.light.g, 60);
  // Dimmed to 30 % and grey: no channel comes near full.
  EXPECT_LT(signed_out.invite_title.r, 120);
  EXPECT_LT(signed_out.invite_title.g, 120);

  // Auth is already 1 here but the id is still unknown, so the light must not turn green yet. Red
  // and green both high with little blue make yellow.
  const settings_look connecting = look_of_settings(1, -1, "PROCESSING", "connecting");
  EXPECT_GT(connecting.light.r, 200);
  EXPECT_GT(connecting.light.g, 200);
  EXPECT_LT(connecting.light.b, 60);

  // Only a known id together with AUTHORISED gives green, and the invite button's title then loses
  // its dimming.
  const settings_look signed_in = look_of_settings(1, 4711, "AUTHORISED", "signed_in");
  EXPECT_LT(signed_in.light.r, 60);
  EXPECT_GT(signed_in.light.g, 200);
  // The title in full yellow.
  EXPECT_GT(signed_in.invite_title.r, 200);
  EXPECT_GT(signed_in.invite_title.g, 200);
  EXPECT_LT(signed_in.invite_title.b, 80);
}

}  // namespace
}  // namespace vm::game
