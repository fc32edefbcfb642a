// Scripted fakes of the social network, notifications, analytics and system services.
#pragma once

#include <string>
#include <vector>

#include "platform/social.h"
#include "platform/system.h"

namespace vm {

// The social network as tests script it: requests are recorded, answers queued
// by the test come back from poll() on the next frame.
class fake_social final : public social {
 public:
  void init(const social_config& config) override {
    config_ = config;
    initialised = true;
  }
  std::string status() const override { return status_; }
  void login(const std::vector<std::string>& permissions) override {
    login_requests.push_back(permissions);
    status_ = "PROCESSING";
  }
  void logout() override {
    ++logouts;
    status_ = "IDLE";
  }
  int graph_request(const std::string& path, const std::string& method) override {
    graph_requests.push_back({next_id_, path + " " + method});
    return next_id_++;
  }
  int invite(const std::string& title, const std::string& text, const std::string& picture_url,
             const std::string& data) override {
    invites.push_back({next_id_, title + "|" + text + "|" + picture_url + "|" + data});
    return next_id_++;
  }
  bool invites_available() const override { return has_invites; }
  std::vector<async_event> poll() override {
    std::vector<async_event> out;
    out.swap(queued_);
    return out;
  }

  std::string access_token() const override { return status_ == "AUTHORISED" ? token : ""; }

  // -- scripting ------------------------------------------------------------------
  void set_status(const std::string& s) { status_ = s; }
  // What access_token() answers while the status is "AUTHORISED".
  std::string token = "test-token";
  // Whether it has a friend-invite dialog, as a phone's network has and a desktop's has not.
  bool has_invites = true;
  void answer(int id, const kv_map& m) {
    async_event ev;
    ev.from = async_event::source::social;
    ev.id = id;
    ev.map = m;
    queued_.push_back(std::move(ev));
  }
  const std::string& app_id() const { return config_.app_id; }
  const social_config& config() const { return config_; }

  struct request {
    int id;
    std::string what;
  };
  bool initialised = false;
  int logouts = 0;
  std::vector<std::vector<std::string>> login_requests;
  std::vector<request> graph_requests;
  std::vector<request> invites;

 private:
  social_config config_;
  std::string status_ = "IDLE";
  std::vector<async_event> queued_;
  int next_id_ = 1;
};

// Notifications kept in a list, as a device would keep them until they fire.
class fake_notifications final : public notifications {
 public:
  int schedule(double fire_at, const std::string& title, const std::string& text,
               const std::string& tag) override {
    list_.push_back({next_id_, fire_at, title, text, tag});
    return next_id_++;
  }
  std::vector<pending_notification> pending() const override { return list_; }
  void cancel(int id) override {
    std::erase_if(list_, [id](const pending_notification& n) { return n.id == id; });
  }
  bool offered() const override { return offered_; }
  void set_offered(bool offered) { offered_ = offered; }

 private:
  std::vector<pending_notification> list_;
  int next_id_ = 1;
  bool offered_ = true;
};

// Analytics that remember what they were told.
class fake_analytics final : public analytics {
 public:
  void start(const std::string& account) override { started_with = account; }
  void screen_view(const std::string& name) override { views.push_back(name); }
  std::string started_with;
  std::vector<std::string> views;
};

// A system whose kind, language, display and clock a test sets.
class fake_system final : public system_services {
 public:
  os_kind os() const override { return os_; }
  std::string language() const override { return language_; }
  int display_width() const override { return display_w_; }
  int display_height() const override { return display_h_; }
  void set_window_size(int w, int h) override {
    window_w = w;
    window_h = h;
  }
  int window_width() const override { return window_w; }
  int window_height() const override { return window_h; }
  bool fullscreen() const override { return fullscreen_; }
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool open_url(const std::string& url) override {
    opened_urls.push_back(url);
    return true;
  }
  void set_clipboard(const std::string& text) override { clipboard_ = text; }
  std::string clipboard() const override { return clipboard_; }
  double now() const override { return now_; }
  void end_game() override { end_ = true; }
  bool end_requested() const override { return end_; }

  void set_os(os_kind k) { os_ = k; }
  void set_language(const std::string& l) { language_ = l; }
  void set_display(int w, int h) {
    display_w_ = w;
    display_h_ = h;
  }
  void set_now(double t) { now_ = t; }

  int window_w = 0;
  int window_h = 0;
  std::vector<std::string> opened_urls;

 private:
  os_kind os_ = os_kind::linux;
  std::string language_ = "en";
  int display_w_ = 1366;
  int display_h_ = 768;
  std::string clipboard_;
  double now_ = 1.8e9;
  bool end_ = false;
  bool fullscreen_ = false;
};

}  // namespace vm
