// The game services of a run, one line each, in the order they are made
// and installed (a service made later may take one made before it). A new
// service is its file, ending in ZEL_RUN_SERVICE(Name) (server/RunServices.h),
// and its line here.
#pragma once

#define ZEL_RUN_SERVICE_LIST(X) \
  X(HerosService)               \
  X(ForageService)              \
  X(EquipmentService)           \
  X(GroupService)               \
  X(SkillService)               \
  X(PVEService)                 \
  X(LoginService)               \
  X(PVPService)                 \
  X(TerritoryService)           \
  X(EnemyTerritoryService)      \
  X(DefendDragonService)        \
  X(HeavenService)              \
  X(DailyTaskService)           \
  X(GiftBagService)             \
  X(LordService)                \
  X(LordHaremService)           \
  X(LordPositionService)        \
  X(ShopService)                \
  X(FriendGarrisonService)      \
  X(GoodsService)               \
  X(ActivityConsumeService)     \
  X(ActivityAffairService)      \
  X(HonorExchangeService)       \
  X(ScriptService)
