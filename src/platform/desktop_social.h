// The social network on a desktop: sign-in by the device authorization grant (the player
// enters a code on another device), the "me" request, and no invite dialog.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/social.h"
#include "platform/token_store.h"

namespace vm {

// It owns the web service it is given: every reply that service brings is the sign-in's.
// Time is read through `clock` (seconds since the epoch) so tests can move it on.
class desktop_social final : public social {
 public:
  desktop_social(http& web, std::unique_ptr<token_store> store, std::function<double()> clock = {});

  // Shows the player where to sign in and with which code (an in-game message box), and takes
  // the box back once the sign-in has its answer, so the player need not close a stale code.
  std::function<int(const std::string& text)> show_code;
  std::function<void(int box)> withdraw_code;

  void init(const social_config& config) override;
  std::string status() const override { return status_; }
  void login(const std::vector<std::string>& permissions) override;
  void logout() override;
  int graph_request(const std::string& path, const std::string& method) override;
  int invite(const std::string& title, const std::string& text, const std::string& picture_url,
             const std::string& data) override;
  bool invites_available() const override { return false; }
  std::vector<async_event> poll() override;
  std::string access_token() const override;

  // Seconds between polls of the token endpoint, as the device endpoint and slow_down set it.
  double poll_interval() const { return interval_; }

 private:
  enum class phase { none, asking_code, waiting, polling };
  void on_reply(const http_reply& r);
  void on_code(const http_reply& r);
  void on_token(const http_reply& r);
  void on_profile(const http_reply& r, int event_id, std::vector<async_event>& out);
  void finish(const std::string& status);
  void take_back_code();
  int code_box_ = -1;  // the message box showing the code, while it is shown
  double now() const { return clock_(); }

  http& web_;
  std::unique_ptr<token_store> store_;
  std::function<double()> clock_;
  social_config config_;
  std::string status_ = "IDLE";
  phase phase_ = phase::none;
  request_id flow_request_ = -1;
  std::string device_code_;
  double interval_ = 5;
  double next_poll_ = 0;
  double code_expires_ = 0;
  std::string token_;
  double token_expires_ = 0;
  std::map<request_id, int> graph_requests_;  // web request -> the event id it answers
  int next_event_id_ = 1;
  std::vector<async_event> queued_;  // answers known without a request
};

}  // namespace vm
