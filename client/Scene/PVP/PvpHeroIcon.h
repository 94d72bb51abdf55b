// The framed lord head of a ladder row with its level badge, and the
// factory of the stages' large heads; both from "Character.pakx" and the
// page's frame and badge tables.
#pragma once
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class ImageText;

class PvpHeroIcon : public AbstractIcon {
 public:
  static constexpr int kHeadTable = 0, kHeadKeyColumn = 0, kHeadValueColumn = 1;
  static constexpr int kFrameTable = 0, kBadgeTable = 1, kQualityColumn = 1, kActionColumn = 0;
  static constexpr int kNoLevel = -1;

  PvpHeroIcon(const char* name, int iconId, int quality, int level, int lordRank);
  ~PvpHeroIcon() override;

  void setIconStateRc(const orect& rect) { m_stateRect = rect; }
  // The match type is not used.
  void init(const orect& rect, int matchType);
  void setLevel(CProject* project, Component* badge, int level, int width);

  Component* getContainer() const { return m_container; }
  ImageText* getLevelText() const { return m_levelText; }
  // The digit sprite of a quality: 23, 22, 21, 20 for 0 to 3, else object 0.
  static int levelDigitSprite(int quality);

 private:
  ScreenKit m_kit;  // first: it goes last
  CProject* m_pvp = nullptr;
  CProject* m_heads = nullptr;
  Component* m_container = nullptr;
  ImageText* m_levelText = nullptr;
  orect m_stateRect;
};

class HeadItemFactory {
 public:
  static constexpr int kHeadTable = 4, kKeyColumn = 0, kOwnColumn = 3, kOpponentColumn = 2;
  HeadItemFactory();
  ~HeadItemFactory();
  // A copy of the given action, or null.
  CAction* createOpponentNobodyHead(CAction* from);
  CAction* createMeLeaderHead(int iconId);
  CAction* updateOpponentLeaderHead(int iconId);

 private:
  ScreenKit m_kit;
  CProject* m_heads = nullptr;
};

}  // namespace zelframe
