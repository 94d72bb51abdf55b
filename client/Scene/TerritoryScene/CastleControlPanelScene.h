// The panel of one of the player's own cities: picture, level, what the
// city gives, its description, the friends' garrison and the upgrade or
// cancel-upgrade button. It sends nothing itself and changes no model.
#pragma once
#include <memory>
#include <string>

#include "client/Scene/TerritoryScene/ACastleScene.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class CSprite;
class Component;
class StringItem;
class TerritoryScene;
struct CityInfo;

class CastleControlPanelScene : public ACastleScene {
 public:
  enum GarrisonTipReason {
    kGarrisonOpen = 0,
    kGarrisonNotAllowed = 1,
    kGarrisonFull = 2,
    kGarrisonNoPlace = 3
  };
  static const int kScene = 3;
  static const int kCancelUpgradeSprite = 0, kUpgradeSprite = 1, kCloseSprite = 7;

  explicit CastleControlPanelScene(int cityId);
  ~CastleControlPanelScene() override;

  void init(int cityId);
  void setParentWindow(TerritoryScene* parent) { m_parent = parent; }
  int updateCastle(int cityId) override;
  bool itemAction(Component* source, Component* clicked) override;
  bool callBackClose(ZelNode* node, ZelNode* sender);

  bool checkUpgradeCityCount() const;
  static int getMaxUpgradeCityCountWithVip();
  void setGarrisonTipType(GarrisonTipReason& reason) const;
  void checkGarrisonOpenSprite();
  bool garrisonOpenCallBack(ZelNode* node, ZelNode* sender);
  bool garrisonCloseCallBack(ZelNode* node, ZelNode* sender);
  bool garrisonDelCallBack(ZelNode* node, ZelNode* sender);

  // Shortens a GBK text in place to fit `maxWidth` at `fontSize`, ending it
  // with "..." when cut.
  static void getWidthStr(std::string& text, unsigned fontSize, unsigned maxWidth);
  static StringItem* makeStringItem(std::string text, CABase* box, int fontHeight, int colour);

  CityInfo* city() const { return m_city; }
  StringItem* typeText() const { return m_typeText; }
  StringItem* valueText() const { return m_valueText; }
  StringItem* garrisonText() const { return m_garrisonText; }
  Component* garrisonHead() const { return m_garrisonHead; }
  CSprite* garrisonButton() const { return m_garrisonButton; }
  int garrisonTipReason() const { return m_tipReason; }

 private:
  void setCastleIcon();
  void setCastleInfo();
  void setCastleGarrisonInfo();
  void setUpgradeBtnState();
  void clearGarrison();
  void placeGarrisonButton(int sprite, SEL_ComponentAction callback);
  void closeByParent();

  ScreenKit m_kit;
  CProject* m_common = nullptr;
  CityInfo* m_city = nullptr;
  TerritoryScene* m_parent = nullptr;
  StringItem* m_typeText = nullptr;
  StringItem* m_valueText = nullptr;
  StringItem* m_descText = nullptr;
  Component* m_picture = nullptr;
  CSprite* m_badge = nullptr;
  Component* m_levelNumber = nullptr;
  Component* m_back = nullptr;
  CSprite* m_garrisonButtons[3] = {nullptr, nullptr, nullptr};
  CSprite* m_garrisonButton = nullptr;
  StringItem* m_garrisonText = nullptr;
  Component* m_garrisonHead = nullptr;
  int m_tipReason = kGarrisonOpen;
  std::unique_ptr<StudioWindow> m_heroWindow;
};

}  // namespace zelframe
