#include "client/Scene/MainScene/MainPages.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zelframe {

namespace {
struct Factories {
  std::array<MainPages::PageFactory, ENTRY_MAX_UI> pages;
  std::array<MainPages::ScreenFactory, MainPages::SCREEN_COUNT> screens;
  MainPages::StoryFactory story;
  MainPages::DailyTaskFactory dailyTask;
  MainPages::GiftBagFactory giftBag;
  std::vector<MainPages::PartFactory> parts;
  struct Adventure {
    std::string first;
    MainPages::ScreenFactory second;
    int place;
  };
  std::vector<Adventure> adventures;
};

Factories& factories() {
  static Factories f;
  return f;
}

const char* const kEntryNames[ENTRY_MAX_UI] = {
    "主城", "布阵", "武将", "装备", "技能", "主公府", "背包", "设置",
    "战役", "奇遇", "天梯", "商城", "好友", "领地",   "",
};
const char* const kScreenNames[MainPages::SCREEN_COUNT] = {"布阵", "活动", "每日任务", "礼包"};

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

bool MainPages::hasScreen(Screen screen) {
  return validScreen(screen) && static_cast<bool>(factories().screens[screen]);
}

Component* MainPages::makeScreen(Screen screen) {
  return hasScreen(screen) ? factories().screens[screen]() : nullptr;
}

const char* MainPages::entryName(EntryFromMainScene entry) {
  return validEntry(entry) ? kEntryNames[entry] : "";
}
const char* MainPages::screenName(Screen screen) { return validScreen(screen) ? kScreenNames[screen] : ""; }

void MainPages::registerAdventureScreen(const char* name, ScreenFactory make, int place) {
  if (!name || !make) return;
  auto& list = factories().adventures;
  for (auto& a : list) {
    if (a.first != name) continue;
    a.second = std::move(make);
    return;
  }
  // Libraries register in link order: the place keeps the buttons still.
  auto at = list.begin();
  while (at != list.end() && at->place <= place) ++at;
  list.insert(at, Factories::Adventure{name, std::move(make), place});
}

int MainPages::adventureScreenCount() { return static_cast<int>(factories().adventures.size()); }

const char* MainPages::adventureScreenName(int index) {
  if (index < 0 || index >= adventureScreenCount()) return "";
  return factories().adventures[index].first.c_str();
}

Component* MainPages::makeAdventureScreen(int index) {
  if (index < 0 || index >= adventureScreenCount()) return nullptr;
  return factories().adventures[index].second();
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

void MainPages::registerPart(PartFactory make) {
  if (make) factories().parts.push_back(std::move(make));
}

std::vector<std::unique_ptr<MainScreenPart>> MainPages::makeParts() {
  std::vector<std::unique_ptr<MainScreenPart>> made;
  for (const PartFactory& make : factories().parts)
    if (std::unique_ptr<MainScreenPart> part = make()) made.push_back(std::move(part));
  return made;
}

void MainPages::clear() { factories() = Factories(); }

}  // namespace zelframe
