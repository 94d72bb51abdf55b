// The game services of a run, one line each, in the order they are made
// and installed (a service made later may take one made before it). A new
// service is its file, ending in ZEL_RUN_SERVICE(Name) (server/RunServices.h),
// and its line here.
#pragma once

#define ZEL_RUN_SERVICE_LIST(X) \
  X(HeroService)                \
  X(ForageService)              \
  X(EquipService)               \
  X(FormationService)           \
  X(SkillService)               \
  X(CampaignService)            \
  X(LoginService)               \
  X(LadderService)              \
  X(TerritoryService)           \
  X(EnemyTerritoryService)      \
  X(DragonService)              \
  X(HeavenService)              \
  X(DailyTaskService)           \
  X(GiftBagService)             \
  X(LordService)                \
  X(HaremService)               \
  X(LordPositionService)        \
  X(ShopService)                \
  X(FriendGarrisonService)      \
  X(StoreService)               \
  X(ActivityService)            \
  X(AffairService)              \
  X(HonorShopService)           \
  X(ScriptService)
