// The build's settings and the world's globals.
#include "content/globals.h"

namespace vm::game {

const build_settings& build() {
  // The values are matched to the fields by position alone, so this list must keep the order of
  // build_settings; two swapped strings would still compile.
  static const build_settings settings{
      VM_MAKER_BASE_URL,     VM_MAKER_WEB_ADDRESS,       VM_FACEBOOK_APP_ID,
      VM_ANALYTICS_ACCOUNT,  VM_MAKER_SOCIAL_URL,        VM_MAKER_MESSAGES_URL,
      VM_MAKER_SITE_URL,     VM_CONTACT_EMAIL,           VM_STORE_IOS_URL,
      VM_STORE_ANDROID_URL,  VM_MAKER_STORE_ANDROID_URL, VM_MAKER_STORE_IOS_URL,
      VM_INVITE_PICTURE_URL, VM_SOCIAL_CLIENT_TOKEN,     VM_SOCIAL_DEVICE_URL,
      VM_SOCIAL_TOKEN_URL,   VM_SOCIAL_GRAPH_URL,        VM_HINT_PRICE};
  return settings;
}

void reset_globals(world& w) { glob(w) = globals{}; }

// Returns a reference into the table, good only until mess is changed or reset; the empty text is
// static so that it outlives the call.
const std::string& message(const world& w, int n) {
  static const std::string empty;
  const auto& mess = glob(w).mess;
  if (n < 0 || std::size_t(n) >= mess.size()) return empty;
  return mess[std::size_t(n)];
}

}  // namespace vm::game
