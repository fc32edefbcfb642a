// The first message ever received is only recorded: a new install has no news to catch up on.
#include "online/maker_news.h"

#include "content/globals.h"
#include "content/settings.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/world.h"

namespace vm::game {

// Fetches the maker's message and shows it for a limited number of runs. Of the fields split here,
// async() takes field 1 as the id, 2 as the number of showings, 3 as the Spanish text and 4 as the
// text for other languages. Each field needs a closing bar: "a|5|3|hola|hello|" holds five, but
// without the last bar only four, and the answer is rejected.
std::optional<std::vector<std::string>> news_fields(const std::string& body) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (std::string::size_type bar; (bar = body.find('|', start)) != std::string::npos;
       start = bar + 1)
    fields.push_back(body.substr(start, bar - start));
  if (fields.size() < 5) return std::nullopt;
  return fields;
}

double news_number(const std::string& field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  const bool negative = i < field.size() && field[i] == '-';
  if (negative || (i < field.size() && field[i] == '+')) ++i;
  double n = 0;
  // Reading stops at the first character that is no digit, so "-12x" gives -12. Beyond 1e15
  // further digits are passed over.
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    if (n < 1e15) n = n * 10 + (field[i] - '0');
  return negative ? -n : n;
}

std::string maker_news_url(world& w) {
  const bool ios = w.svc().sys->os() == os_kind::ios;
  return glob(w).services.maker_base_url + "getmess.php?os=" + (ios ? "os_ios" : "os_android");
}

void maker_news::create() {
  persistent = true;
  visible = false;
  world& wd = w();
  request = wd.svc().web->get(maker_news_url(wd));
  last_mess = load_setting(wd, "HALVO", "last_mess", -1.0);
  last_mess_count = load_setting(wd, "HALVO", "last_mess_count", 0.0);
  log_line("Calling home to receive last message...");
}

void maker_news::async(const async_event& ev) {
  if (ev.from != async_event::source::http || ev.id != request || ev.status != 0) return;
  world& wd = w();
  const auto fields = news_fields(ev.body);
  if (!fields) {
    log_line("Incorrect data received from home :-\\ ... Is this app outdated???");
    destroy();
    return;
  }
  const double id = news_number((*fields)[1]);
  double remaining = last_mess_count;
  // Only a higher id restarts the countdown. With id 4 stored, an answer with id 5 and count 3 is
  // shown now and leaves 2 for later runs.
  if (last_mess < id) {
    save_setting(wd, "HALVO", "last_mess", id);
    remaining = news_number((*fields)[2]);
  }
  // This tests the id loaded at the start, not the one just saved, so the very first message is
  // recorded but not shown.
  if (last_mess < 0) remaining = -1;
  if (remaining > 0) {
    wd.show_message(wd.svc().sys->language() == "es" ? (*fields)[3] : (*fields)[4]);
    save_setting(wd, "HALVO", "last_mess_count", remaining - 1);
  }
  log_line("Message from home received succesfully!");
  destroy();
}

}  // namespace vm::game
