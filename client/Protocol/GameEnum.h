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

}  // namespace GameSvrClientProto

namespace TerritoryClient {

enum E_TERRITORY_CITY_OP_TYPE { E_CITY_OP_DISMISS_GARRISON = 1, E_CITY_OP_OPEN = 2, E_CITY_OP_CLOSE = 3 };

}  // namespace TerritoryClient
