// The structures of the player records, the login data, the fight and the
// zone list on the cases their fields' rules single out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/GameSvrClientProto_samples.h"
#include "support/wyz/WyzSamples.h"

namespace {

using namespace wyztest;
using namespace GameSvrClientProto;

TEST(LoginData, StopsAfterTag17WithLaterFieldsAtTheirDefaults) {
  TGameLoginUserInfo full = sample<TGameLoginUserInfo>();
  TGameLoginUserInfo s = decoded<TGameLoginUserInfo>(fieldsOf(full, [](int tag) { return tag <= 17; }));
  EXPECT_EQ(s.sName, full.sName);
  EXPECT_EQ(s.vecSoul, full.vecSoul);
  EXPECT_TRUE(s.vecMChoosedName.empty());
  EXPECT_EQ(s.stExInfo, TExInfo());
  EXPECT_EQ(s.iPrestigeCount, 0u);
  EXPECT_EQ(s.stGameConfig, TGameConfig());
  EXPECT_EQ(s.iParam33, 0);
  EXPECT_FALSE(s.received(18));
  EXPECT_FALSE(s.received(33));
}

TEST(LoginData, EveryRequiredTagIsRequired) {
  TGameLoginUserInfo full = sample<TGameLoginUserInfo>();
  for (int missing = 0; missing <= 17; ++missing) {
    Bytes b = fieldsOf(full, [&](int tag) { return tag != missing; });
    EXPECT_THROW(decoded<TGameLoginUserInfo>(b), oyb::WyzDecodeRequireNotExist) << missing;
  }
  TRewardBag bag = sample<TRewardBag>();
  for (int missing = 0; missing <= 6; ++missing) {
    Bytes b = fieldsOf(bag, [&](int tag) { return tag != missing; });
    EXPECT_THROW(decoded<TRewardBag>(b), oyb::WyzDecodeRequireNotExist) << missing;
  }
  // The login reply's result code follows the data and is required too.
  TUserLoginRsp rsp;
  Bytes noResult = fieldsOf(rsp, [](int tag) { return tag == 0; });
  EXPECT_THROW(decoded<TUserLoginRsp>(noResult), oyb::WyzDecodeRequireNotExist);
}

TEST(LoginData, AccountNumberKeepsItsLow32Bits) {
  TGameLoginUserInfo full = sample<TGameLoginUserInfo>();
  Bytes b = hex("03 00 00 00 01 00 00 00 05");
  Bytes rest = fieldsOf(full, [](int tag) { return tag != 0; });
  b.insert(b.end(), rest.begin(), rest.end());
  EXPECT_EQ(decoded<TGameLoginUserInfo>(b).iUin, 5u);
}

TEST(PlayerRecords, ContainersFollowWhatArrives) {
  TGameHeroInfo hero = sample<TGameHeroInfo>();
  TGameHeroInfo noBuff = decoded<TGameHeroInfo>(fieldsOf(hero, [](int tag) { return tag != 11; }));
  EXPECT_TRUE(noBuff.mapBuff.empty());
  EXPECT_EQ(noBuff.stBattlePos, hero.stBattlePos);

  // A map read over held custom skills replaces them.
  TCustomHeroInfo lord = sample<TCustomHeroInfo>();
  TCustomHeroInfo held;
  held.mapCustSkill[999] = TCustSkill();
  Bytes b = writtenTop(lord);
  oyb::WyzReader is(b.data(), b.size());
  held.readFrom(is);
  EXPECT_EQ(held.mapCustSkill, lord.mapCustSkill);
  EXPECT_EQ(held.mapCustSkill.count(999), 0u);
}

// A reply's record applied over held data: an optional field the reply
// lacks keeps the held value instead of the default's zero.
TEST(PlayerRecords, MergeKeepsWhatTheReplyLacks) {
  TCustomHeroInfo held = sample<TCustomHeroInfo>();
  TCustomHeroInfo update = sample<TCustomHeroInfo>();
  update.iIconID = 4242;
  update.iRank = 17;
  TCustomHeroInfo reply =
      decoded<TCustomHeroInfo>(fieldsOf(update, [](int tag) { return tag <= 9 || tag == 14; }));
  ASSERT_TRUE(reply.received(14));
  ASSERT_FALSE(reply.received(16));
  TCustomHeroInfo merged = held;
  merged.mergeFrom(reply);
  EXPECT_EQ(merged.iIconID, 4242);
  EXPECT_EQ(merged.iRank, 17);
  EXPECT_EQ(merged.vecLockedFateId, held.vecLockedFateId);
  EXPECT_FALSE(merged.vecLockedFateId.empty());
  EXPECT_EQ(merged.iWashCapsCount, held.iWashCapsCount);

  TEquipmentInfo equip = sample<TEquipmentInfo>();
  TEquipmentInfo equipReply = decoded<TEquipmentInfo>(fieldsOf(equip, [](int tag) { return tag != 7; }));
  TEquipmentInfo heldEquip;
  heldEquip.iLastUpgradeLevel = 12;
  heldEquip.mergeFrom(equipReply);
  EXPECT_EQ(heldEquip.iLastUpgradeLevel, 12);
  EXPECT_EQ(heldEquip.iEquipLevel, equip.iEquipLevel);
}

TEST(FightSequence, OptionalTailDefaultsToZero) {
  TFightSequence full = sample<TFightSequence>();
  TFightSequence s = decoded<TFightSequence>(fieldsOf(full, [](int tag) { return tag <= 7; }));
  EXPECT_EQ(s.vecRounds, full.vecRounds);
  EXPECT_EQ(s.iIsSkippable, 0);
  EXPECT_EQ(s.iMeLeftHPAfterTurn, 0);
  EXPECT_EQ(s.iEnemyLeftHPAfterTurn, 0);
  EXPECT_EQ(s.iSkipTimeType, 0);
  // A required field missing deep inside fails the whole sequence.
  TFightSequence broken = full;
  Bytes b = writtenTop(broken);
  TFightHurt hurt = broken.vecRounds.at(0).vecFightTurns.at(0).vecFightHurt.at(0);
  Bytes hurtBytes = written(hurt);
  Bytes hurtNoFlag = hurtBytes;
  // The hurt's last field is bFlag at tag 4 (int16, 3 bytes) before its end byte.
  hurtNoFlag.erase(hurtNoFlag.end() - 4, hurtNoFlag.end() - 1);
  auto at = std::search(b.begin(), b.end(), hurtBytes.begin(), hurtBytes.end());
  ASSERT_NE(at, b.end());
  b.erase(at, at + long(hurtBytes.size()));
  b.insert(at, hurtNoFlag.begin(), hurtNoFlag.end());
  EXPECT_THROW(decoded<TFightSequence>(b), oyb::WyzDecodeRequireNotExist);
}

TEST(ZoneList, PublicKeySwitchAndStoredCopy) {
  using DirSvrClientProto::TGetZoneListRsp;
  EXPECT_TRUE(TGetZoneListRsp().bUpdatePubKey);
  // The minimal reply: two empty lists and the result code.
  TGetZoneListRsp minimal = decoded<TGetZoneListRsp>(hex("09 0C 19 0C 2C"));
  EXPECT_TRUE(minimal.bUpdatePubKey);
  EXPECT_EQ(minimal.stIncPkgInfo.sBaseVersion, "");

  TGetZoneListRsp stored;
  DirSvrClientProto::TGameZoneInfo zone;
  zone.nZoneID = 5;
  zone.nZoneStatus = 8;
  zone.sZoneName = "zone";
  stored.vecGameZoneInfo.push_back(zone);
  stored.vecLoginZoneInfo.push_back(DirSvrClientProto::TLoginZoneInfo());
  stored.stIncPkgInfo.sBaseVersion = "917";
  stored.bUpdatePubKey = false;
  // Worked out by hand: the record as it is kept under "KEY_ZONELIST".
  const char* expected =
      "09 00 01 0A 0C 1C 0B"                                 // one login zone, both fields zero
      " 19 00 01 0A 00 05 10 08 26 04 7A 6F 6E 65 0B"        // one game zone: 5, 8, "zone"
      " 2C 3C 4C 56 00 66 00 76 00 86 00"                    // result, numbers and texts at their defaults
      " 9A 06 03 39 31 37 1C 26 00 36 00 4C 56 00 66 00 0B"  // the package offer
      " AC BC";                                              // iParam10 0, bUpdatePubKey false
  Bytes bytes = writtenTop(stored);
  EXPECT_EQ(toHex(bytes), toHex(hex(expected)));
  TGetZoneListRsp back = decoded<TGetZoneListRsp>(bytes);
  EXPECT_EQ(back, stored);
  EXPECT_FALSE(back.bUpdatePubKey);
}

TEST(ClientSettings, FreshConfigWithoutTutorialData) {
  TGameConfig c = decoded<TGameConfig>(hex("1A 0C 1C 0B"));
  EXPECT_EQ(c.stNewerGuideData.iKeyNodeId, 0);
  EXPECT_EQ(c.stNewerGuideData.iGuidedBits, 0);
  EXPECT_TRUE(c.stNewerGuideData.vecExtraGuideNode.empty());
  EXPECT_FALSE(c.received(0));
  EXPECT_TRUE(c.received(1));
}

}  // namespace
