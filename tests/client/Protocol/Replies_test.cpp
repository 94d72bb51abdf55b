// The reply structures on bodies worked out by hand from their field
// tables: tags, types, result codes at later tags, fields the reading
// skips, and the serialiser's own messages for what does not fit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/GameSvrClientProto_samples.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/TerritoryClient_samples.h"
#include "support/wyz/WyzSamples.h"

namespace {

using namespace wyztest;
namespace G = GameSvrClientProto;

TEST(Replies, SmallBodiesAsWorkedOut) {
  // A zero head at tag 0.
  EXPECT_EQ(decoded<G::TRenameRsp>(hex("0C")).iReturn, 0);
  EXPECT_TRUE(decoded<G::TNotifyBroadCast>(hex("09 0C")).vecBroadCastMsg.empty());

  // Goods-full warning: iType 1 at tag 0, one element with iCheckType 3.
  G::TGoodsFullWarning warning;
  warning.iType = 1;
  warning.vecWarningGoods.resize(1);
  warning.vecWarningGoods[0].iCheckType = 3;
  const Bytes warningBytes = hex("00 01 19 00 01 0A 00 03 0B");
  EXPECT_EQ(toHex(writtenTop(warning)), toHex(warningBytes));
  EXPECT_EQ(decoded<G::TGoodsFullWarning>(warningBytes), warning);

  // Configuration file: empty text, 0, 0, then the int16 result 201.
  DirSvrClientProto::TGetCfgFileRsp cfg =
      decoded<DirSvrClientProto::TGetCfgFileRsp>(hex("06 00 1C 2C 31 00 C9"));
  EXPECT_EQ(cfg.nReturn, 201);
  EXPECT_EQ(cfg.sCfgFile, "");

  // Common purchase: item 70003 x 5, 0, 2 left, price 300, result 0, no buy type.
  ShopSvrClientProto::TCommonBuyRsp buy =
      decoded<ShopSvrClientProto::TCommonBuyRsp>(hex("0A 02 00 01 11 73 10 05 0B 1C 20 02 31 01 2C 4C"));
  EXPECT_EQ(buy.stItem.iItemID, 70003);
  EXPECT_EQ(buy.stItem.iCount, 5);
  EXPECT_EQ(buy.iLeftBuyTimes, 2);
  EXPECT_EQ(buy.iNextPrice, 300);
  EXPECT_EQ(buy.iBuyType, 0);
  EXPECT_FALSE(buy.received(5));

  // An item brief without any field is all zeros.
  EXPECT_EQ(decoded<G::TItemBriefCfgInfo>(Bytes()), G::TItemBriefCfgInfo());
}

// Unsigned 32-bit fields arrive as 64-bit integers and keep their low 32 bits.
TEST(Replies, UnsignedNumbersThroughTheWideReading) {
  // The fate result 4294967295 at tag 0, an empty list, 0.
  G::TOperateFateRsp fate = decoded<G::TOperateFateRsp>(hex("03 00 00 00 00 FF FF FF FF 19 0C 2C"));
  EXPECT_EQ(fate.iReturn, 4294967295u);

  // Friend garrisons keyed by account: key 0x100000005 keeps 5, and the
  // garrison list holds 4294967295.
  TerritoryClient::TGarrisonFriendCityRsp garrison = decoded<TerritoryClient::TGarrisonFriendCityRsp>(
      hex("0C 18 00 01 03 00 00 00 01 00 00 00 05 1A 0C 1C 29 00 01 03 00 00 00 00 FF FF FF FF 0B"));
  ASSERT_EQ(garrison.mapGarrisonCityNum.size(), 1u);
  ASSERT_EQ(garrison.mapGarrisonCityNum.count(5u), 1u);
  EXPECT_EQ(garrison.mapGarrisonCityNum[5u].vecGarrisonUin, std::vector<unsigned int>{4294967295u});

  G::TFriendFightNotify notify;
  notify.iFriendUin = 3000000000u;
  EXPECT_EQ(toHex(writtenTop(notify)), "03 00 00 00 00 B2 D0 5E 00 1C 2C");
  EXPECT_EQ(decoded<G::TFriendFightNotify>(writtenTop(notify)).iFriendUin, 3000000000u);
}

// The ladder fight has no tags 3 and 4: what arrives there is stepped over.
TEST(Replies, LadderFightSkipsTagsItDoesNotHave) {
  const char* body =
      "0C"                                       // result 0
      " 1A 0C 1C 29 0C 39 0C 49 0C 5C 6C 7C 0B"  // an empty fight
      " 29 0C"                                   // no ranks
      " 30 07 46 02 61 62"                       // tag 3: 7, tag 4: "ab"
      " 5A 0C 10 04 0B"                          // challenges left: 4
      " 6C 7C 8C"                                // silver, prestige, balance
      " 93 00 00 00 00 B2 D0 5E 00";             // prestige count 3000000000
  G::TPVPBattleRsp rsp = decoded<G::TPVPBattleRsp>(hex(body));
  EXPECT_EQ(rsp.stChallengeItem.iCount, 4);
  EXPECT_EQ(rsp.iPrestigeCount, 3000000000u);
  EXPECT_EQ(rsp.iReqType, 0);  // absent: the ladder's
  EXPECT_FALSE(rsp.received(11));
  EXPECT_TRUE(rsp.stFightSequence.vecRounds.empty());
}

// Booleans whose default is true stay true through the writer and the
// reader, a false one stays false, and an absent optional one reads true
// again over a held false.
TEST(Replies, TrueDefaultsSurviveRoundTrips) {
  struct Case {
    const char* what;
    std::function<void()> check;
  };
  auto roundTrip = [](auto fresh, auto flags) {
    using T = decltype(fresh);
    for (bool* f : flags(fresh)) EXPECT_TRUE(*f);
    Bytes bytes = writtenTop(fresh);
    T held;
    for (bool* f : flags(held)) *f = false;
    oyb::WyzReader is(bytes.data(), bytes.size());
    held.readFrom(is);
    for (bool* f : flags(held)) EXPECT_TRUE(*f);
    EXPECT_TRUE(held == fresh);
    T off;
    for (bool* f : flags(off)) *f = false;
    T back = decoded<T>(writtenTop(off));
    for (bool* f : flags(back)) EXPECT_FALSE(*f);
  };
  const Case cases[] = {
      {"matched territory fight",
       [&] {
         roundTrip(G::TMatcherTerritoryFightRsp(), [](G::TMatcherTerritoryFightRsp& s) {
           return std::vector<bool*>{&s.bParam7, &s.bFriendGuard};
         });
       }},
      {"gift packs",
       [&] {
         roundTrip(G::TGiftPacksShowMsgRsp(),
                   [](G::TGiftPacksShowMsgRsp& s) { return std::vector<bool*>{&s.bParam4}; });
       }},
      {"day-change refresh",
       [&] {
         roundTrip(G::TTwentyFourRefreshInfoRsp(), [](G::TTwentyFourRefreshInfoRsp& s) {
           return std::vector<bool*>{&s.stGiftPacksInfo.bParam4};
         });
       }},
      {"city group",
       [&] {
         roundTrip(TerritoryComm::TCityGroup(),
                   [](TerritoryComm::TCityGroup& s) { return std::vector<bool*>{&s.bParam3}; });
       }},
      {"feed entry",
       [&] {
         roundTrip(TerritoryComm::TExpeditionFeedInfo(),
                   [](TerritoryComm::TExpeditionFeedInfo& s) { return std::vector<bool*>{&s.bParam6}; });
       }},
      {"upgrade confirmation",
       [&] {
         roundTrip(TerritoryClient::TUpgradeCityConfirmRsp(), [](TerritoryClient::TUpgradeCityConfirmRsp& s) {
           return std::vector<bool*>{&s.bUpgradeFinished};
         });
       }},
      {"zone list",
       [&] {
         roundTrip(DirSvrClientProto::TGetZoneListRsp(), [](DirSvrClientProto::TGetZoneListRsp& s) {
           return std::vector<bool*>{&s.bUpdatePubKey};
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check();
  }

  // The gift packs' flag is the int8 1 at tag 4 among zeros and empty maps.
  EXPECT_EQ(toHex(writtenTop(G::TGiftPacksShowMsgRsp())), "0C 1C 2C 3C 40 01 58 0C 68 0C 78 0C");
  EXPECT_FALSE(decoded<G::TGiftPacksShowMsgRsp>(hex("0C 1C 2C 3C 4C 58 0C 68 0C 78 0C")).bParam4);

  // Without tags 9 to 11 the friend guard reads true over a held false,
  // and the guard record is empty.
  G::TMatcherTerritoryFightRsp full = sample<G::TMatcherTerritoryFightRsp>();
  ASSERT_FALSE(full.bFriendGuard);
  Bytes noGuard = fieldsOf(full, [](int tag) { return tag <= 8; });
  G::TMatcherTerritoryFightRsp held = full;
  oyb::WyzReader is(noGuard.data(), noGuard.size());
  held.readFrom(is);
  EXPECT_TRUE(held.bFriendGuard);
  EXPECT_FALSE(held.bParam7);
  EXPECT_FALSE(held.received(9));
  EXPECT_EQ(decoded<G::TMatcherTerritoryFightRsp>(noGuard).stGuardFriendInfo, G::TGuardFriendInfo());
}

// What does not fit a structure raises the serialiser's exception, with its
// message to the character.
TEST(Replies, MisfitsRaiseTheSerialisersMessages) {
  enum Kind { kMissing, kMismatch, kInvalid, kOverflow };
  struct Case {
    const char* body;
    std::function<void(const Bytes&)> read;
    Kind kind;
    const char* message;
  };
  auto as = [](auto proto) { return [proto](const Bytes& b) { decoded<decltype(proto)>(b); }; };
  const Case cases[] = {
      {"", as(G::TRenameRsp()), kMissing, "require field not exist, tag: 0"},
      // Required integers fail the reading too, as every other field does.
      {"19 0C 29 0C 39 0C 49 0C", as(G::TUpdateBattleRsp()), kMissing, "require field not exist, tag: 0"},
      {"0C 1C 2C 3C 58 0C 68 0C 78 0C", as(G::TGiftPacksShowMsgRsp()), kMissing,
       "require field not exist, tag: 4."},
      {"0C 1C 2C", as(TerritoryClient::TCancelGarrisonCityPushRsp()), kMissing,
       "require field not exist, tag: 3"},
      {"0C 1C", as(G::TNotifySvrMsg()), kMissing, "require field not exist, tag: 2"},
      // A city group without its flag, though the flag's default is true.
      {"0C 18 0C 2C", as(TerritoryComm::TCityGroup()), kMissing, "require field not exist, tag: 3."},
      {"06 00", as(G::TRenameRsp()), kMismatch, "read 'Int32' type mismatch, tag: 0, get type: 6."},
      {"0C 1C 2C 3C 46 00 58 0C 68 0C 78 0C", as(G::TGiftPacksShowMsgRsp()), kMismatch,
       "read 'Char' type mismatch, tag: 4, get type: 6."},
      {"06 00 1C 2C 32 00 00 00 C9", as(DirSvrClientProto::TGetCfgFileRsp()), kMismatch,
       "read 'Short' type mismatch, tag: 3, get type: 2."},
      {"0C 10 01 2C", as(BloodyBattleComm::TAttrAdd()), kMismatch,
       "read 'Float' type mismatch, tag: 1, get type: 0."},
      {"06 00 19 0C 2C", as(G::TOperateFateRsp()), kMismatch,
       "read 'Int64' type mismatch, tag: 0, get type: 6."},
      {"00 01", as(G::TNotifyBroadCast()), kMismatch, "read 'vector' type mismatch, tag: 0, get type: 0."},
      {"0C 19 0C", as(G::TOfficialPositionShowMsgRsp()), kMismatch,
       "read 'map' type mismatch, tag: 1, get type: 9."},
      {"0C 10 05", as(TerritoryClient::TInspectRsp()), kMismatch,
       "read 'struct' type mismatch, tag: 1, get type: 0."},
      {"09 00 FF", as(G::TNotifyBroadCast()), kInvalid, "invalid size, tag: 0, type: 9, size: -1"},
      {"0C 18 00 FF", as(G::TOfficialPositionShowMsgRsp()), kInvalid, "invalid map, tag: 1, size: -1"},
      {"0C 16 05 61", as(G::TLuaUniversalRsp()), kOverflow, "buffer overflow when peekBuf, over 4."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.read(hex(c.body));
      ADD_FAILURE() << "read without error: " << c.body;
    } catch (const oyb::WyzDecodeRequireNotExist& e) {
      EXPECT_EQ(c.kind, kMissing);
      EXPECT_STREQ(e.what(), c.message);
    } catch (const oyb::WyzDecodeMismatch& e) {
      EXPECT_EQ(c.kind, kMismatch);
      EXPECT_STREQ(e.what(), c.message);
    } catch (const oyb::WyzDecodeInvalidValue& e) {
      EXPECT_EQ(c.kind, kInvalid);
      EXPECT_STREQ(e.what(), c.message);
    } catch (const oyb::WyzDecodeException& e) {
      EXPECT_EQ(c.kind, kOverflow);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A float field takes the zero type as 0.0.
  EXPECT_EQ(decoded<BloodyBattleComm::TAttrAdd>(hex("0C 1C 2C")).fAttrValue, 0.0f);
}

// Optional tails left out keep their defaults; the required heads still decide.
TEST(Replies, OptionalTailsKeepTheirDefaults) {
  G::TBloodyBattleFightRsp fight = sample<G::TBloodyBattleFightRsp>();
  G::TBloodyBattleFightRsp head =
      decoded<G::TBloodyBattleFightRsp>(fieldsOf(fight, [](int tag) { return tag <= 10; }));
  EXPECT_EQ(head.stIndexPageInfo, fight.stIndexPageInfo);
  EXPECT_EQ(head.iStarMutiple, 0);
  EXPECT_EQ(head.iParam17, 0);
  EXPECT_TRUE(head.vecGoodsInfo.empty());

  G::TTwentyFourRefreshInfoRsp refresh = sample<G::TTwentyFourRefreshInfoRsp>();
  G::TTwentyFourRefreshInfoRsp two =
      decoded<G::TTwentyFourRefreshInfoRsp>(fieldsOf(refresh, [](int tag) { return tag <= 1; }));
  EXPECT_EQ(two.stConsLoginRewardInfo, refresh.stConsLoginRewardInfo);
  EXPECT_EQ(two.stGiftPacksInfo, G::TGiftPacksShowMsgRsp());
  EXPECT_TRUE(two.stGiftPacksInfo.bParam4);
  EXPECT_EQ(two.stCrossDayDynamicInfo, G::TCrossDayDynamicInfo());

  TerritoryClient::TUpgradeCityConfirmRsp confirm = sample<TerritoryClient::TUpgradeCityConfirmRsp>();
  TerritoryClient::TUpgradeCityConfirmRsp noTail =
      decoded<TerritoryClient::TUpgradeCityConfirmRsp>(fieldsOf(confirm, [](int tag) { return tag <= 2; }));
  EXPECT_EQ(noTail.stUpgradeCity, TerritoryComm::TUpgradeCity());
  EXPECT_EQ(noTail.iPopularity, 0);

  // The lord's creation carries its result at tag 4, after a valid lord.
  G::TCustomHeroInitRsp init = sample<G::TCustomHeroInitRsp>();
  EXPECT_THROW(decoded<G::TCustomHeroInitRsp>(fieldsOf(init, [](int tag) { return tag != 4; })),
               oyb::WyzDecodeRequireNotExist);
  EXPECT_EQ(decoded<G::TCustomHeroInitRsp>(fieldsOf(init, [](int tag) { return tag != 5; })).iReturn,
            init.iReturn);
}

}  // namespace
