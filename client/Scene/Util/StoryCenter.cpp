#include "client/Scene/Util/StoryCenter.h"

namespace zelframe {

namespace {
std::function<void()>& storyLogoutAction() {
  static std::function<void()> action;
  return action;
}
}  // namespace

StoryCenter* StoryCenter::shareInstance() {
  static StoryCenter centre;
  return &centre;
}

void StoryCenter::setLogoutAction(std::function<void()> action) { storyLogoutAction() = std::move(action); }

void StoryCenter::onLogout() {
  if (storyLogoutAction()) storyLogoutAction()();
}

}  // namespace zelframe
