// The gift-bag dialog over the main screen: up to three tabs (login,
// sign-in, level packs), one list a tab, a row a pack with its title, key,
// up to three rewards and a claim button. Rebuilt on every gift-bag state,
// one row taken out after each claim.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class GiftBagModel;
class ImageText;
class List;
struct GiftBagListRewardData;

struct GiftBagListUIData {
  int iRowKind = 0;  // 0 a tab's header row, 1 a pack row
  int iTab = 0;      // 0 login, 1 sign-in, 2 level
  int iReserved = 0;
  int iType = 0;  // series of the pack; 0 in header rows
  int iKey = 0;
  int iStatus = 0;
  std::vector<TShopParaDetail> vDetails;
  GameSvrClientProto::TRewardBag stRewardBag;
};

// One reward of a row (map scene 14).
class SingleRewardItem : public StudioWindow {
 public:
  static constexpr int kScene = 14;
  static constexpr int kIconItem = 0, kNameItem = 1, kNameColourUser = 1, kNameFont = 22;

  SingleRewardItem(const TShopParaDetail& detail, const GameSvrClientProto::TRewardBag* bag);
  ~SingleRewardItem() override;

  void initUI();
  void setIcon();
  bool iconCallBack(ZelNode* sender, ZelNode* data);
  Component* getIcon() const { return m_icon; }

 private:
  ScreenKit m_kit;  // first: it goes last
  TShopParaDetail m_detail;
  Component* m_icon = nullptr;
  const GameSvrClientProto::TRewardBag* m_bag;
};

// One row (map scene 11 or 12 for a header, 13 for a pack).
class GiftBagListItem : public StudioWindow {
 public:
  static constexpr int kLoginHeaderScene = 11, kSignHeaderScene = 12, kPackScene = 13;
  static constexpr int kTitleItem = 0, kKeyItem = 3, kLevelKeyItem = 4, kFirstRewardItem = 5, kButtonItem = 8;
  static constexpr int kDigitSprite = 81, kLevelTitle = 82, kSignTitle = 83, kLoginTitle = 84,
                       kVipSignTitle = 85, kButtonSprite = 89;
  static constexpr int kClaimedLook = 2, kActiveLook = 0;
  // What a tap on a grey claim button says.
  static constexpr const char* kNotYetText = "未达到领取条件";
  static constexpr const char* kClaimedText = "该礼包已领取";

  explicit GiftBagListItem(const GiftBagListUIData& data);
  ~GiftBagListItem() override;

  void initDisplay();
  void initTitle();
  bool fetchCallBack(ZelNode* sender, ZelNode* data);
  bool isVipSignItem() const;
  // Shows the claimed look: sub-image 2, not clickable.
  void showClaimed();

  const GiftBagListUIData& getData() const { return m_data; }
  CSprite* getButton() const { return m_button; }
  CSprite* getTitle() const { return m_title; }
  ImageText* getKeyText() const { return m_key; }
  const std::vector<SingleRewardItem*>& getRewards() const { return m_rewards; }

 private:
  ScreenKit m_kit;  // first: it goes last
  GiftBagListUIData m_data;
  CSprite* m_button = nullptr;
  CSprite* m_title = nullptr;
  ImageText* m_key = nullptr;
  std::vector<SingleRewardItem*> m_rewards;
  bool m_inactive = false;  // shown grey: not to be claimed now
};

class GiftBagScene : public StudioDialog, public Observer {
 public:
  static constexpr const char* kPackage = "Mainscene.pakx";
  static constexpr int kScene = 10;
  static constexpr int kListItem = 11, kFirstTabItem = 14, kCloseSprite = 0, kBackKey = 4;
  static constexpr int kLoginTabSprite = 78, kSignTabSprite = 79, kLevelTabSprite = 80;
  static constexpr int kSelectedLook = 2, kIdleLook = 0;
  enum Tab { TAB_NONE = 0, TAB_LOGIN = 1, TAB_SIGN = 2, TAB_LEVEL = 3 };

  GiftBagScene();
  ~GiftBagScene() override;

  // One of the main screen's pop components is a gift-bag dialog.
  static bool checkGiftBagSceneIsExist();

  void updateSelf(void* param) override;
  void initDisplay();
  void updateDisplay();
  void updateDisplay(int series, int key);
  void deleteGiftBagListItem(List* list, int key);
  void changeTab(int tab);
  void clearDisplay();
  bool callBackClose(ZelNode* sender, ZelNode* data);
  bool loginTabCallback(ZelNode* sender, ZelNode* data);
  bool signTabCallback(ZelNode* sender, ZelNode* data);
  bool levelTabCallback(ZelNode* sender, ZelNode* data);

  int getCurrentTab() const { return m_tab; }
  CSprite* getTab(int tab) const;
  List* getList(int tab) const;

 private:
  void setRows(List*& list, const std::vector<GiftBagListUIData>& rows);
  static void deleteRows(List* list);

  ScreenKit m_kit;  // first: it goes last
  CSprite* m_loginTab = nullptr;
  CSprite* m_signTab = nullptr;
  CSprite* m_levelTab = nullptr;
  List* m_loginList = nullptr;
  List* m_signList = nullptr;
  List* m_levelList = nullptr;
  int m_tab = TAB_NONE;
};

}  // namespace zelframe
