#include "server/WorldFigures.h"

#include "client/Protocol/PlayFigures.h"
#include "server/DailyTaskService.h"
#include "server/RunServices.h"

namespace zeltest {

std::string worldFigures(RunServices& services) {
  return services.world().change([&services](GameSvrClientProto::TGameLoginUserInfo& u) {
    GameSvrClientProto::PlayFigures f;
    f.addWallet(u, u.stAutoIncreaseGoods);
    f.honour = services.territory().honour();
    f.troops = services.territory().troopsLeft(u);
    f.gifts = static_cast<long long>(services.store().inbox(u).vecGiftInboxInfo.size());
    f.pills = u.stCustomHeroInfo.iWashCapsCount;
    f.addItems(u.vecItemInfo);
    f.addSkills(u.vecGameSkill);
    f.addEquipment(u.vecEquipmentInfo);
    for (int p = 1; p <= LordPositionService::kPositionCount; ++p) {
      const int hero = services.lordPositions().position(p).iGHeroID;
      if (hero > 0) f.positions[p] = hero;
    }
    f.addSouls(u.vecSoul);
    f.addPieces(u.vecEquipmentInfo);
    f.addDebris(u.vecEquipDebris);
    f.addTasks(services.get<DailyTaskService>().list().vecTaskInfo);
    f.addLordSkills(u.stCustomHeroInfo.mapCustSkill);
    return f.line();
  });
}

}  // namespace zeltest
