#include "server/WorldFigures.h"

#include <map>

#include "server/RunServices.h"

namespace zeltest {

std::string worldFigures(RunServices& services) {
  return services.world().change([&services](GameSvrClientProto::TGameLoginUserInfo& u) {
    const GameSvrClientProto::TAutoIncreaseGoods& g = u.stAutoIncreaseGoods;
    std::string line =
        "silver=" + std::to_string(u.iSilverBalance) + " ingots=" + std::to_string(u.iIngotLeftAmount) +
        " prestige=" + std::to_string(u.iPrestigeCount) + " orders=" + std::to_string(g.iMilitaryOrders) +
        " grain=" + std::to_string(g.iForage) + " honour=" + std::to_string(services.territory().honour()) +
        " gifts=" + std::to_string(services.store().inbox(u).vecGiftInboxInfo.size());
    std::map<int, int> items, skills, positions;
    for (const auto& i : u.vecItemInfo)
      if (i.iCount > 0) items[i.iItemID] += i.iCount;
    for (const auto& s : u.vecGameSkill) skills[s.iID] = s.iLevel;
    for (int p = 1; p <= LordPositionService::kPositionCount; ++p) {
      const int hero = services.lordPositions().position(p).iGeneralID;
      if (hero > 0) positions[p] = hero;
    }
    auto add = [&line](const char* kind, const std::map<int, int>& figures) {
      for (const auto& f : figures)
        line += std::string(" ") + kind + "." + std::to_string(f.first) + "=" + std::to_string(f.second);
    };
    add("item", items);
    add("skill", skills);
    add("position", positions);
    return line;
  });
}

}  // namespace zeltest
