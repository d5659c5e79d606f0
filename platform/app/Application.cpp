/*
 * Handles the requests that reach outside the game: stopping the engine, freeing the pointer and
 * opening web links. A link passes two gates, since the allowed list takes only http and https
 * addresses and opening needs an exact match in that list. Panels that want the pointer are listed
 * once and asked again at each query whether they are up.
 */
#include "platform/app/Application.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

void Application::Quit() {
  engine_.log.Info("application quit requested");
  engine_.Quit();
}

bool Application::WantsCursor() const {
  if (wantsCursor) return true;
  // Panels gone with their scene drop out; hidden ones stay listed until they come up again.
  std::erase_if(cursorWanted_, [](const Ref<Component>& c) { return !c; });
  for (const Ref<Component>& c : cursorWanted_)
    if (c->IsActiveAndEnabled()) return true;
  return false;
}

void Application::NoteCursorWanted(const Component* panel) {
  for (const Ref<Component>& c : cursorWanted_)
    if (c.get() == panel) return;
  cursorWanted_.emplace_back(const_cast<Component*>(panel));
}

namespace {

bool IsWebAddress(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  return false;
}

}  // namespace

void Application::AllowLink(std::string url) {
  // An empty setting is skipped without an error line.
  if (url.empty()) return;
  // Only web pages: a setting must never make the system run a file or another program.
  if (!IsWebAddress(url)) {
    engine_.log.Error("link setting is not an http or https address: " + url);
    return;
  }
  if (std::find(allowed_.begin(), allowed_.end(), url) == allowed_.end()) allowed_.push_back(std::move(url));
}

bool Application::OpenURL(std::string_view url) {
  if (!IsWebAddress(url) || std::find(allowed_.begin(), allowed_.end(), url) == allowed_.end()) {
    engine_.log.Error("refused to open a link that is not in the game's settings: " + std::string(url));
    return false;
  }
  std::string link(url);
  // Recorded before the handler is looked at, so headless runs list the link and return true as
  // well.
  opened_.push_back(link);
  if (openUrlHandler) {
    engine_.log.Info("opening link " + link);
    openUrlHandler(link);
  } else {
    engine_.log.Info("open link requested (no browser here): " + link);
  }
  return true;
}

}  // namespace platform
