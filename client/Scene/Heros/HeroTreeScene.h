// The hero atlas: a scrolling grid of every general the server lists,
// grouped by quality, five heads a row at most, showing which ones the
// player has; an available head opens the general's detail.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class HeroDetailScene;
class HeroIcon;
class Table;

class HeroTreeScene : public StudioWindow, public ReconnectionListener {
 public:
  static constexpr int kAtlasScene = 7;
  static constexpr int kCellElement = 8, kGridElement = 9;
  static constexpr int kHeadsPerRow = 5;
  // Chart states: 1 available; 0 and 2 shown masked.
  static constexpr int kStateAvailable = 1;

  HeroTreeScene();
  ~HeroTreeScene() override;

  void updateUI(const std::vector<GameSvrClientProto::TGeneralChartState>& states);
  void clear();
  bool heroHeadCallback(ZelNode* sender, ZelNode* head);
  void replayStart() override {}
  void replaySuccess() override;

  bool isRefreshNeeded() const { return m_refresh; }
  void setRefreshNeeded(bool on) { m_refresh = on; }
  bool isRequestRepeated() const { return m_repeated; }
  Table* getGrid() const { return m_grid; }
  // The heads of each row of the grid, in order.
  const std::vector<std::vector<HeroIcon*>>& getRows() const { return m_rows; }
  const THeroParam& getDetailRecord() const { return m_detail; }

 private:
  ScreenKit m_kit;  // first: it goes last
  CProject* m_characters;
  bool m_refresh = true;
  Table* m_grid = nullptr;
  std::vector<std::vector<HeroIcon*>> m_rows;
  THeroParam m_detail;
  bool m_repeated = false;
};

}  // namespace zelframe
