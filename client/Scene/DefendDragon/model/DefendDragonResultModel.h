// One dragon-defence fight as its result screen shows it, read once from
// the data centre's last fight reply when built: won or lost, stars, silver
// and the goods to show; after a lost fight the run's summary and the
// goods of the whole run.
#pragma once
#include <string>
#include <vector>

#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class DefendDragonResultModel final : public Model {
 public:
  static constexpr int kCurrencySilver = 1;

  DefendDragonResultModel();
  ~DefendDragonResultModel();
  DefendDragonResultModel(const DefendDragonResultModel&) = delete;
  DefendDragonResultModel& operator=(const DefendDragonResultModel&) = delete;

  void updateSelf(void*) override {}
  // Reads the data centre's last fight again; its drops are appended.
  void* convertWyz2UiData(void*) override;

  // Null for a negative index or one past the end.
  DropPropInfo* getDropProp(int index);
  int dropCount() const { return static_cast<int>(dropProps.size()); }
  void addDropItem(int id, int iconId, int type, const std::string& name, int quality, int count);

  bool isIWin = false;
  int money = 0;
  int iStars = 1;
  int iIsOverTodayBest = 0;
  int iTodayBestStars = 0;
  int iStarMutiple = 0;
  DropPropList dropProps;
  // The run's summary (a lost fight).
  int iChaptersPassed = 0;
  int iStarsGained = 0;
  int iNewChapterRecord = 0;
  int iNewStarRecord = 0;

 private:
  // Appends the drop of that kind (drop numbering) looked up by `lookUp`;
  // false, and nothing added, without its row.
  bool addLookedUp(int dropType, int lookUp, int id, int count);
};

}  // namespace zelframe
