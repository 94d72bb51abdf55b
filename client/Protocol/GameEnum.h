// Enumerations that request builders take as arguments; the builders copy
// them into the request as integers.
#pragma once

namespace GameEnum {

enum E_TEACH_TYPE { E_TEACH_TYPE_COMMON = 1, E_TEACH_TYPE_ADVANCED = 2 };
enum E_OPERATE_FATE_TYPE { E_OPERATE_FATE_LOCK = 1, E_OPERATE_FATE_UNLOCK = 2 };
enum E_GIFT_PACKS_TYPE { E_GIFT_PACKS_LOGIN = 1, E_GIFT_PACKS_SIGN_IN = 2, E_GIFT_PACKS_LEVEL = 3 };

}  // namespace GameEnum

namespace GameSvrClientProto {

enum E_WASH_USEDTYPE { E_WASH_CAPS = 0, E_WASH_INGOT = 1 };

// The accumulate activities: what they count, who asked for a goods
// detail (the reply names it back) and whether a reward was taken. The
// scripts see the same values (client/Script/VarnokProtocol.members).
enum E_ACCUMULATE_TYPE { E_ACCUMULATE_CONSUME_GOLDBAR = 4, E_ACCUMULATE_LOGIN = 5 };
enum E_SHOP_GOODSDETAIL_SOURCE {
  E_SHOP_GOODSDETAIL_SOURCE_WH = 0,
  E_SHOP_GOODSDETAIL_SOURCE_GIFT = 1,
  E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN = 2,
  E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_CONSUME = 3
};
enum E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS {
  E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_NO = 0,
  E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK = 1
};

}  // namespace GameSvrClientProto

namespace TerritoryClient {

enum E_TERRITORY_CITY_OP_TYPE { E_CITY_OP_DISMISS_GARRISON = 1, E_CITY_OP_OPEN = 2, E_CITY_OP_CLOSE = 3 };

}  // namespace TerritoryClient
