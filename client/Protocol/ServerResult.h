// The result codes of the game server's replies and of the friends
// service's, shared by the client and the local server: each name is
// written once, here, and both sides write a code by its name.
#pragma once
#include <string>

// X(value, the name's suffix after "E_SVR_RET_"); three bands of values,
// the numbers between them have no name.
#define GAME_SVR_RET_CODES(X)                        \
  X(0, SUCC)                                         \
  X(1, FAIL)                                         \
  X(2, TIMEOUT)                                      \
  X(3, PARA_ERROR)                                   \
  X(4, TIMESTAMP_NO_EXPIRE)                          \
  X(5, LOGIN_NEED_INIT_ACCOUNT_NAME)                 \
  X(6, NOT_LOGIN)                                    \
  X(7, NAME_EXISTS)                                  \
  X(8, NOT_ENOUGH_RENAME_TOOL)                       \
  X(9, PVE_NOT_NEED_UPDATE)                          \
  X(10, PVE_CHAPTER_LOCK)                            \
  X(11, PVE_OVER_DAY_LIMIT)                          \
  X(12, PVE_OVER_TOTAL_LIMIT)                        \
  X(13, NOT_ENOUGH_FORAGE)                           \
  X(14, NOT_ENOUGH_COIN)                             \
  X(15, NOT_ENOUGH_INGOT)                            \
  X(16, NOT_ENOUGH_TRAIN_CARD)                       \
  X(17, NOT_ENOUGH_COMM_TEACH_MARTIALARTS)           \
  X(18, NOT_ENOUGH_ADVANCE_TEACH_MARTIALARTS)        \
  X(19, NEED_VIP)                                    \
  X(20, NOT_REACH_VIP_LEVEL)                         \
  X(21, NOT_REACH_USER_LEVEL)                        \
  X(22, OVER_TIMES)                                  \
  X(23, NOT_HAVE_THE_GENERAL)                        \
  X(24, ERROR_TEACH_TYPE)                            \
  X(25, NOT_ENOUGH_WASH_CAPS)                        \
  X(26, NOT_EXIST_SOUL)                              \
  X(27, CUST_SKILL_NOT_OPEN)                         \
  X(28, NOT_ENOUGH_SOUL)                             \
  X(29, SKILL_TOP_LEVEL)                             \
  X(30, BOSS_SKILL_TOP_LEVEL)                        \
  X(31, EQUIP_TOP_LEVEL)                             \
  X(32, EQUIP_TOP_RANK)                              \
  X(33, GENERAL_TOP_RANK)                            \
  X(34, SHOP_PAY_FAIL)                               \
  X(35, OVER_BUY_WASH_CAPS_TIMES_PERDAY)             \
  X(36, BATTLEPOS_NOT_OPEN)                          \
  X(37, CHEER_CLOSED)                                \
  X(38, AT_BATTLES)                                  \
  X(39, AT_BATTLES_EQUIP)                            \
  X(40, AT_BATTLES_SKILL)                            \
  X(41, FORBID_LOGIN)                                \
  X(42, SKILL_NOT_EXIST)                             \
  X(43, GENERAL_NOT_EXIST)                           \
  X(44, ARMY_NOT_EXIST)                              \
  X(45, DEFENSE_NOT_EXIST)                           \
  X(46, SPECIAL_NOT_EXIST)                           \
  X(47, SKILL_PROF_LIMIT)                            \
  X(48, ARMY_PROF_LIMIT)                             \
  X(49, DEFENSE_PROF_LIMIT)                          \
  X(50, SPECIAL_PROF_LIMIT)                          \
  X(51, ARMY_ERROR_POS)                              \
  X(52, DEFENSE_ERROR_POS)                           \
  X(53, SPECIAL_ERROR_POS)                           \
  X(54, BATTLE_POS_REPLEAT)                          \
  X(55, SKILL_REPEAT)                                \
  X(56, GENERAL_REPEAT)                              \
  X(57, ARMY_REPEAT)                                 \
  X(58, DEFENSE_REPEAT)                              \
  X(59, SPECIAL_REPEAT)                              \
  X(60, NEED_OTHER_ITEM)                             \
  X(61, NOT_FIND_PLAYER_PVP_RANK)                    \
  X(62, PVP_BATTLE_TIMES_NOT_ENOUGH)                 \
  X(63, SKILL_NUM_LIMIT)                             \
  X(64, EQUIP_NUM_LIMIT)                             \
  X(65, HERO_NUM_LIMIT)                              \
  X(66, MASTER_NOT_AT_BATTLE)                        \
  X(67, PVP_PERIOD_REWARD_OVER_DATE)                 \
  X(68, PVP_PERIOD_REWARD_NULL)                      \
  X(69, PVP_PERIOD_REWARD_RECEIVED)                  \
  X(70, PVP_PERIOD_REWARD_FALSE)                     \
  X(71, COMM_BUY_TIMES_LIMIT)                        \
  X(72, NO_LOGIN_REWARD)                             \
  X(73, NO_FIND_PVEPROGRESS)                         \
  X(74, NO_ENOUGH_MILITARYORDERS)                    \
  X(75, JSON_PARSE_FAIL)                             \
  X(76, NOT_TEST_WHITEUIN)                           \
  X(77, DATA_LENGTH_LIMIT)                           \
  X(78, USER_INDENTITY_FAIL)                         \
  X(79, SVR_UNAVAILABLE)                             \
  X(80, NOT_ENOUGH_STAR)                             \
  X(81, PVE_SPECIAL_BOSS_NUM_LIMIT)                  \
  X(82, PVE_SPECIAL_BOSS_STAR_LIMIT)                 \
  X(83, NOT_ENOUGH_BLOODY_BATTLE_FIGHT_COUNT)        \
  X(84, YOUR_ACCOUNT_MAINTENANCE)                    \
  X(85, SVR_BUSY)                                    \
  X(86, CLIENTPKG_NO_MATCH)                          \
  X(87, REFUSE_NEWUSER_REG)                          \
  X(88, DROPGOODS_NULL)                              \
  X(89, REACH_TRAIN_TOP)                             \
  X(90, ITEM_ALREADY_RECV)                           \
  X(91, ITEM_NO_RIGHT_TO_RECV)                       \
  X(92, INVALID_ACCUMULATE_ACTIVITY)                 \
  X(93, INIT_ACCUMULATE_ACTIVITY_FAILED)             \
  X(94, ITEM_NOT_EXIST)                              \
  X(95, ITEM_NUM_LIMIT)                              \
  X(96, NO_ENOUGH_FREETIMES)                         \
  X(97, BLACK_USER)                                  \
  X(110, CDKEY_INVALID)                              \
  X(601, INVALID_GOV_AFFAIR_ACTIVITY)                \
  X(602, GENERAL_ALREADY_IN_SLOT)                    \
  X(603, GOV_AFFAIR_SLOT_CANNT_UNLOCK)               \
  X(604, GOV_AFFAIR_LEVEL_NOT_ENOUGH)                \
  X(605, GOV_AFFAIR_NOT_END)                         \
  X(606, GOV_AFFAIR_NO_VALID_SLOT)                   \
  X(607, INVALID_OFFICE_POSITION)                    \
  X(608, OFFICE_POSITION_LEVEL_NOT_ENOUGH)           \
  X(609, ONCE_MORE_DESIGNATE)                        \
  X(610, POPULARITY_NOT_ENOUGH)                      \
  X(611, INVALID_SHOOTING_ACTIVITY)                  \
  X(612, INVALID_SHOOTING_REWARD_ID)                 \
  X(613, INVALID_DAILY_QUEST_ID)                     \
  X(614, DAILY_QUEST_REWARD_ALREADY_RECV)            \
  X(615, DAILY_QUEST_REWARD_CAN_NOT_RECV)            \
  X(616, ACTIVITY_NOT_IN_SHOW_TIME)                  \
  X(617, ACTIVITY_NOT_IN_ACT_TIME)                   \
  X(618, SHOOT_ACTIVITY_NO_CHANGES)                  \
  X(619, RACETICKETS_NOT_ENOUGH)                     \
  X(620, PERDAY_RACETIMES_LIMIT)                     \
  X(621, THIS_CURRENCY_NOT_SUPPORT)                  \
  X(622, AFFAIRS_IS_NOT_PERIOD)                      \
  X(623, SELLED_EQUIP_NOTFOUND)                      \
  X(626, INVALID_GIFT_PACKS_TYPE)                    \
  X(627, GIFT_PACKS_CAN_NOT_RECV)                    \
  X(628, GIFT_PACKS_INVALID_GREDE)                   \
  X(629, GIFT_PACKS_ALREADY_RECV)                    \
  X(650, BATTLE_INIT_ERROR)                          \
  X(651, BATTLE_FIGHTING_ERROR)                      \
  X(652, TERRITORY_CACHE_NOT_FIND)                   \
  X(653, TERRITORY_CITY_LOCKED)                      \
  X(654, TERRITORY_UPGRADE_CITY_TYPE_ERROR)          \
  X(655, TERRITORY_UPGRADE_CITY_COUNT_REACH_TOP)     \
  X(656, TERRITORY_UPGRADE_CITY_LVL_REACH_TOP)       \
  X(657, TERRITORY_UPGRADE_CITY_NOT_OWN)             \
  X(658, TERRITORY_UPGRADE_CITY_CANCEL_INVALID)      \
  X(659, TERRITORY_UPGRADE_CITY_BATCH_INVALID)       \
  X(660, TERRITORY_UPGRADE_CITY_ALREADY)             \
  X(661, TERRITORY_UPGRADE_CITY_NOT_IN)              \
  X(662, TERRITORY_INSPECT_TYPE_INVALID)             \
  X(663, TERRITORY_OVER_INSPECT_MAX_COUNT_PERDAY)    \
  X(664, TERRITORY_CITY_ALREADY_OWN)                 \
  X(665, TERRITORY_NOT_MATCH_USER)                   \
  X(666, TERRITORY_INFO_FETCH_FAILED)                \
  X(667, TERRITORY_INFO_FETCH_USER_INFO_FAILED)      \
  X(668, TERRITORY_MATCHER_NOT_LEGAL)                \
  X(669, TERRITORY_MATCHER_CACHE_NOT_FIND)           \
  X(670, TERRITORY_MATCHER_NOT_OWN_CITY)             \
  X(671, TERRITORY_CITY_NOT_CONNECT_MATCHER_NOT_OWN) \
  X(672, TERRITORY_NOT_ENOUGH_TROOPS)                \
  X(673, TERRITORY_PAYTAXES_NO_SLIVER)               \
  X(674, TERRITORY_NOT_FIND_FRIEND_USER_INFO)        \
  X(675, TERRITORY_REACH_MAX_MATCH)                  \
  X(676, TERRITORY_NOT_CUR_MATCHER)                  \
  X(677, NAME_HAS_DIRTYWORD)                         \
  X(700, OVER_LOCK_FATE_MAX_LIMIT)                   \
  X(701, THE_FATE_NOT_EXIST)                         \
  X(702, NOT_ENOUGH_FATE_LOCK)                       \
  X(703, THE_FATE_LOCKED)                            \
  X(704, TABLECFG_ERROR)                             \
  X(900, INGOTSVR_BUSY)                              \
  X(901, NO_ENOUGH_CITY_FOR_GARRISON)                \
  X(902, UPDATE_USER_FRIEND_SNAPSHOT)                \
  X(903, INVALID_CITY_FOR_GARRISON)                  \
  X(904, INVALID_CITY_GARRISON_OP_TYPE)              \
  X(905, INVALID_CITY_FOR_CANCEL_GARRISON)           \
  X(906, INVALID_CITY_FOR_CLOSE_GARRISON)            \
  X(907, INVALID_STATTUS_FOR_GARRISON_CITY)          \
  X(908, GET_GARRISON_SENDER_INFO_FAILED)            \
  X(909, GET_GARRISON_SENDER_FRIENDS_FAILED)         \
  X(910, GET_GARRISON_NO_ENOUGH_CITY)                \
  X(915, INVALID_EQUIP_DEBRIS_ID)                    \
  X(916, EQUIP_DEBRIS_ID_NOT_EXIST)                  \
  X(917, EQUIP_DEBRIS_COUNT_NOT_ENOUGH)              \
  X(918, DEBRIS_COMPOSE_EQUIP_NOT_EXIST)             \
  X(919, EQUIP_COUNT_FULL)                           \
  X(920, GOODS_EXED)                                 \
  X(921, GOODS_OFFSHELF)                             \
  X(950, PICK_BEAUTY_COUNT_USEUP_TD)                 \
  X(951, ONLY_PRENSET_PICKED_BEAUTY)                 \
  X(952, HAREM_PRENSET_EMPTY)                        \
  X(953, ITEM_NOT_JEWELRY)                           \
  X(954, OVER_PAY_CHANGE_BEAUTY_COUNT_PERDAY)        \
  X(955, CHANGE_BEAUTY_REQ_TYPE_ERROR)               \
  X(960, CLUB_WORSHIP_EXP_UPTO_LIMIT)                \
  X(961, CLUB_LEVEL_NOT_ENOUGH)                      \
  X(962, CLUB_WORSHIP_TIMES_UPTO_MAX)                \
  X(970, NOIN_CLUB)                                  \
  X(971, NOLEVEL_CLUBCFG)                            \
  X(972, ALREADY_IN_CLUB)                            \
  X(973, CLUB_NAME_INVALID)                          \
  X(974, CLUB_NAME_EXIST)                            \
  X(975, CLUB_TEMP_INFO_INVALID)                     \
  X(976, CLUB_NAME_TOO_LONG)                         \
  X(978, CLUB_QUIT_CLUB_TIME_TOO_SHORT)              \
  X(979, CLUB_DELE_FROM_CLUB_TIME_TOO_SHORT)         \
  X(980, CLUB_NOT_EXIST_FOR_APPLY)                   \
  X(981, CLUB_ALREADY_APPLYED)                       \
  X(982, CLUB_APPROVAL_NUM_UPTO_LIMIT)               \
  X(983, CLUB_NO_RIGHT_TO_APPROVE)                   \
  X(984, CLUB_MEM_NOT_APPLY_TO_JOIN)                 \
  X(985, CLUB_APPROVE_MEM_ALREADY_IN_CLUB)           \
  X(986, CLUB_INVALID_APPROVE_TYPE)                  \
  X(987, CLUB_MEM_FULL)                              \
  X(988, CLUB_MANAGET_CANNOT_QUIT)                   \
  X(989, CLUB_IN_CLUB_CANNOT_SEARCH)                 \
  X(990, CLUB_SEARCH_NOT_EXIST)                      \
  X(991, CLUB_CANNOT_DISSOLVE)                       \
  X(992, CLUB_FIRE_MEM_NOT_IN_SAME_CLUB)             \
  X(993, CLUB_CAN_NOT_FIRE_MEM)                      \
  X(994, CLUB_CAN_NOT_BE_FIRE)                       \
  X(995, CLUB_CHANGE_TYPE_NOT_IN_SAME_CLUB)          \
  X(996, CLUB_CAN_NOT_CHANGE_MEM_TYPE)               \
  X(997, CLUB_CAN_NOT_CHANGE_THAT_TYPE)              \
  X(998, CLUB_CAN_NOT_CORONATE_DEP_AGAIN)            \
  X(999, CLUB_DEP_NUM_UPTO_LIMITE)                   \
  X(1000, CLUB_CAN_NOT_RECALL_DEP)                   \
  X(1001, CLUB_CAN_NOT_CORONATE_POINEER)             \
  X(1002, CLUB_POINEER_NUM_UPTO_LIMITE)              \
  X(1003, CLUB_CAN_NOT_RECALL_POINEER)               \
  X(1004, CLUB_CAN_NOT_CORONATE_DEFENDER)            \
  X(1005, CLUB_DEFENDER_NUM_UPTO_LIMITE)             \
  X(1006, CLUB_CAN_NOT_RECALL_DEFENDER)              \
  X(1007, CLUB_CAN_NOT_UPDATE_AD)                    \
  X(1008, CLUB_AD_TOO_LONG)                          \
  X(1009, CLUB_AD_INVALID)                           \
  X(1010, CLUB_CAN_NOY_TRANS_MANAGER)                \
  X(1020, CLUB_BATTLE_IN_ACTIVITY_TIME)              \
  X(1021, CLUB_BATTLE_NOT_IN_ACTIVITY_TIME)

namespace GameSvrClientProto {

// Fixed to int: replies carry any int, named or not.
enum E_SVR_RET : int {
#define GAME_SVR_RET_ENUM(value, name) E_SVR_RET_##name = value,
  GAME_SVR_RET_CODES(GAME_SVR_RET_ENUM)
#undef GAME_SVR_RET_ENUM
};

// The full name of a code ("E_SVR_RET_" and its suffix); empty for a value
// without a name.
std::string etos(const E_SVR_RET& code);

}  // namespace GameSvrClientProto

namespace VKFriendBean {

// The friends service's own codes (its HTTP replies' iReturn).
enum E_VK_FRIEND_RET : int {
  VK_FRIEND_RET_SUCC = 0,
  VK_FRIEND_RET_ERROR = 10000,
  VK_FRIEND_RET_USER_NOT_EXSIT = 10051,
  VK_FRIEND_RET_USER_IN_FRIENDS = 10052,
  VK_FRIEND_RET_NOT_DEL_LUMO_FRIEND = 10053,
  VK_FRIEND_RET_USER_NOT_IN_FRIEND = 10055,
  VK_FRIEND_RET_SESSION_VERIFY_FAILED = 10100,
  VK_FRIEND_RET_GET_LUMO_FRIEND_FAILED = 10101,
};

}  // namespace VKFriendBean
