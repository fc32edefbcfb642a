// The social-network service: sign-in, the player's profile, friend invites.
#pragma once

#include <string>
#include <vector>

#include "platform/async.h"

namespace vm {

// Where the social network is and how the game introduces itself to it.
struct social_config {
  std::string app_id;        // empty: sign-in is unavailable, and nothing is ever sent
  std::string client_token;  // the application's client token, sent beside its id
  std::string device_url;    // where a device asks for a sign-in code
  std::string token_url;     // where it polls for the access token
  std::string graph_url;     // the graph's base address ("me" is asked below it)
};

// Answers of graph requests and invites arrive as async events of kind social
// whose map holds the answer's keys.
class social {
 public:
  virtual ~social() = default;
  virtual void init(const social_config& config) = 0;
  // "IDLE", "PROCESSING", "AUTHORISED", "FAILED" or "DENIED".
  virtual std::string status() const = 0;
  virtual void login(const std::vector<std::string>& permissions) = 0;
  virtual void logout() = 0;
  virtual int graph_request(const std::string& path, const std::string& method) = 0;
  virtual int invite(const std::string& title, const std::string& text,
                     const std::string& picture_url, const std::string& data) = 0;
  // Whether the service has a friend-invite dialog at all; a desktop has none.
  virtual bool invites_available() const { return true; }
  // Answers that arrived since the last call, as events of source social.
  virtual std::vector<async_event> poll() = 0;
  // The signed-in player's access token, for requests to the maker's service that must
  // prove who sends them; empty while nobody is signed in. Never logged or shown.
  virtual std::string access_token() const = 0;
};

// Local notifications on the device.
struct pending_notification {
  int id = -1;
  double fire_at = 0;  // seconds since the epoch
  std::string title;
  std::string text;
  std::string tag;
};

class notifications {
 public:
  virtual ~notifications() = default;
  virtual int schedule(double fire_at, const std::string& title, const std::string& text,
                       const std::string& tag) = 0;
  virtual std::vector<pending_notification> pending() const = 0;
  virtual void cancel(int id) = 0;
  // False where the device has no reminders to offer (a browser): the game then offers none.
  virtual bool offered() const { return true; }
};

// Usage analytics: the game reports one screen view at start-up and reads nothing back.
class analytics {
 public:
  virtual ~analytics() = default;
  virtual void start(const std::string& account) = 0;
  virtual void screen_view(const std::string& name) = 0;
};

}  // namespace vm
