// The player detail dialog opened from the player-information bar: the
// growing military orders and forage, level and experience, lord name,
// account, zone and VIP progress, with a log-out button.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "base/util/Geometry.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class Component;
class ImageNumber;
class Progress;
class StringItem;
struct TMainParam;

class PlayInfoDetailScene : public StudioDialog, public Observer {
 public:
  explicit PlayInfoDetailScene(TMainParam* param);
  ~PlayInfoDetailScene() override;
  PlayInfoDetailScene(const PlayInfoDetailScene&) = delete;
  PlayInfoDetailScene& operator=(const PlayInfoDetailScene&) = delete;

  void updateSelf(void* param) override;

  void lazyInit();
  bool closeItemAction(ZelNode* sender, ZelNode* other);
  bool loginOutItemAction(ZelNode* sender, ZelNode* other);
  void initForageOrder();
  void initLevelExp();
  void initNickAccount();
  void initZone();
  void initVipInfo();
  void clearVipInfo();
  static int getVipValueWithLevel(int level);
  std::pair<int, bool> getFullTimeOfOrders();
  std::pair<int, bool> getFullTimeOfForage();
  std::string makeFormat(int minutes, std::pair<int, bool> full, int fontSize);
  Component* makeFormatStringItem(const char* text, orect rect);

  // Read-only views for the tests.
  ImageNumber* getVipNumber() const { return m_vipNumber; }
  ImageNumber* getNextVipNumber() const { return m_nextVipNumber; }
  Progress* getVipBar() const { return m_vipBar; }
  StringItem* getVipText() const { return m_vipText; }
  // The text items of the rows, in the order they were made.
  const std::vector<Component*>& getRowItems() const { return m_rowItems; }

 private:
  orect item(int id);
  void addLabel(int itemId, const char* utf8);
  StringItem* addValue(int itemId, const std::string& gbk, unsigned colour);
  void addGrowing(int itemId, int amount, int cap, std::pair<int, bool> full, int minutes);
  int minutesToNextUnit(bool orders);

  ScreenKit m_kit;          // first: it goes last
  TMainParam* m_mainParam;  // not owned
  ImageNumber* m_vipNumber = nullptr;
  ImageNumber* m_nextVipNumber = nullptr;
  Progress* m_vipBar = nullptr;
  StringItem* m_vipText = nullptr;
  std::vector<Component*> m_rowItems;  // owned
};

}  // namespace zelframe
