#include "client/Scene/MainScene/MainPages.h"

#include <array>

namespace zelframe {

namespace {
struct Factories {
  std::array<MainPages::PageFactory, ENTRY_MAX_UI> pages;
  std::array<MainPages::ScreenFactory, MainPages::SCREEN_COUNT> screens;
  MainPages::StoryFactory story;
  MainPages::DailyTaskFactory dailyTask;
  MainPages::GiftBagFactory giftBag;
};

Factories& factories() {
  static Factories f;
  return f;
}

bool validEntry(EntryFromMainScene entry) { return entry >= 0 && entry < ENTRY_MAX_UI; }
bool validScreen(MainPages::Screen screen) { return screen >= 0 && screen < MainPages::SCREEN_COUNT; }
}  // namespace

void MainPages::registerPage(EntryFromMainScene entry, PageFactory make) {
  if (validEntry(entry)) factories().pages[entry] = std::move(make);
}

bool MainPages::hasPage(EntryFromMainScene entry) {
  return validEntry(entry) && static_cast<bool>(factories().pages[entry]);
}

StudioWindow* MainPages::makePage(EntryFromMainScene entry) {
  return hasPage(entry) ? factories().pages[entry]() : nullptr;
}

void MainPages::registerScreen(Screen screen, ScreenFactory make) {
  if (validScreen(screen)) factories().screens[screen] = std::move(make);
}

Component* MainPages::makeScreen(Screen screen) {
  if (!validScreen(screen) || !factories().screens[screen]) return nullptr;
  return factories().screens[screen]();
}

void MainPages::registerStory(StoryFactory make) { factories().story = std::move(make); }

Component* MainPages::makeStory(Component* parent, const char* package) {
  return factories().story ? factories().story(parent, package) : nullptr;
}

void MainPages::registerDailyTask(DailyTaskFactory make) { factories().dailyTask = std::move(make); }
void MainPages::registerGiftBag(GiftBagFactory make) { factories().giftBag = std::move(make); }

std::unique_ptr<DailyTaskControl> MainPages::makeDailyTask() {
  std::unique_ptr<DailyTaskControl> made;
  if (factories().dailyTask) made = factories().dailyTask();
  if (!made) made.reset(new DailyTaskControl());
  return made;
}

std::unique_ptr<GiftBagControl> MainPages::makeGiftBag() {
  std::unique_ptr<GiftBagControl> made;
  if (factories().giftBag) made = factories().giftBag();
  if (!made) made.reset(new GiftBagControl());
  return made;
}

void MainPages::clear() { factories() = Factories(); }

}  // namespace zelframe
