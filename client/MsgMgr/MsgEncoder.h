// Frames every request of the client: game-server, directory-server and
// router-booking packets (client/server head, message head, TEA body) and
// the HTTP envelope; and builds the requests of the login and the account.
// One encoder per request, on the stack; its buffer lives with it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "client/MsgMgr/FramedRequest.h"
#include "client/Protocol/GameEnum.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"

namespace GameSvrClientProto {
struct TGameConfig;
struct TUserBattle;
struct TUserHeroSoul;
struct TUserItemInfo;
struct TMiniPVPPeriodReward;
}  // namespace GameSvrClientProto
namespace BloodyBattleComm {
struct TAttrAdd;
struct TBloodyBattleSpecialReward;
}  // namespace BloodyBattleComm
namespace HttpProto {
struct THttpComm;
}

namespace zelframe {

class CBytesWriter;

// Server message types of the message head.
enum eumSVRMSGTYPE { SVR_MSG_TYPE_NORMAL = 0, SVR_MSG_TYPE_ECHO = 2 };

// Services of the message head.
const int kServiceGame = 180;
const int kServiceDirectory = 181;
const int kServiceRouter = 47;
// Dialog ids of the directory and booking packets.
const int16_t kDirDialogID = -1000;
const int16_t kBookRouterDialogID = -3;
// The account number of directory packets when nothing better is known.
const uint32_t kDirDefaultUin = 80000;
// Largest enciphering output: packet lengths are 16-bit.
const int kEncryptOutputSize = 65536;

// Texts and numbers the login-path requests carry.
extern const char* const kGameVersionText;  // "917"
extern const char* const kChannelText;      // "10002"
const int kClientType = 2;

class MsgEncoder {
 public:
  // Shared by every framer of the process; the first packet carries 0.
  static uint16_t iSeqNo;

  MsgEncoder() = default;
  MsgEncoder(const MsgEncoder&) = delete;
  MsgEncoder& operator=(const MsgEncoder&) = delete;

  // Framers. An enciphered packet needs the full 16-byte session key:
  // without one nothing is framed (the buffer stays empty, length 0) and
  // the refusal is logged.
  void encodeMsg(int id, const oyb::WyzWriter& payload, bool encrypt, eumSVRMSGTYPE type);
  void encodeDirMsg(int id, const oyb::WyzWriter& payload, bool encrypt, const std::string& uinText);
  void encodeBookRouterMsg();
  void encodeHttpMsg(int cmd, const oyb::WyzWriter& payload);

  // The login path and the lord's creation (MsgEncoder.cpp).
  void encodeZoneListMsg(const std::string& uinText);
  void encodeGetCfgFileReq(int version);
  void encodeLoginMsg();
  void encodeCustomHeroInitReq(int iconId, int sex, std::string name);

  // The account.
  void encodeLogout();
  void encodeGoodsAutoIncreaseMsg();
  void encodeSpeedTest(int sec, int usec);
  void encodeClientDataSaveReq(const GameSvrClientProto::TGameConfig& config);
  void encodeLuaCommMsg(int type, const std::string& text);
  void encodeActionStatReq(int type, const std::string& text);
  void encodeTTwentyFourRefreshInfoReq();
  void encodeUserNewSkeyInfoReq(const std::string& skey);

  // The features' requests, each in MsgEncoder<feature folder>.cpp.
  // Equipment: upgrades, evolution, composing and selling.
  void encodeEquipUpLevelMsg(int& equipId, int levels);
  void encodeEquipUpLevelMsg(std::map<int, int>& upgrades);
  void encodeEquipEvolutionMsg(int& equipId, std::vector<int>& materials);
  void encodeEquipDebirsComposeMsg(int debrisId);
  void encodeShopEquipSellReq(std::vector<int>& equipIds);

  // Heros.
  void encodeHeroEvolve(int heroId, std::vector<int> materials);
  void encodeTeach(int teacherHeroId, int studentHeroId, GameEnum::E_TEACH_TYPE type);
  void encodeSoulRecruit(int soulId);
  void encodeTrain(int heroId, int trainType, int trainCount);
  void encodeHeroChartReq();

  // Skill.
  void encodeSkillEvolutionMsg(int& skillId, std::vector<int>& materials);

  // GroupScene.
  void encodeUpdateBattle(std::vector<GameSvrClientProto::TUserBattle>& formation);

  // LordScene.
  void encodeHeavenMsg(std::vector<int>& offerings);
  void encodeWashMsg(GameSvrClientProto::E_WASH_USEDTYPE type);
  void encodeSetLordSkill(int skillId);
  void encodeUpgradeLordSkill(int skillId, std::vector<GameSvrClientProto::TUserHeroSoul>& souls);
  void encodeFateLockMsg(GameEnum::E_OPERATE_FATE_TYPE op, int fateId);
  void encodeOfficialPositionShowMsgReq();
  void encodeOfficialPositionDesignatedReq(int positionId, int heroId);
  void encodeHaremReq();
  void encodePickBeautyReq();
  void encodeChangeBeautyReq();
  void encodePresentJewelryReq(int beautyId, const std::vector<GameSvrClientProto::TUserItemInfo>& items);

  // PVEScene, the campaign.
  void encodePVEProgressMsg();
  void encodePVEFightMsg(int stageId);

  // PVP, the ladder.
  void encodePVPRankReq();
  void encodePVPBattleReq(unsigned int targetUin, int matchType, int fightSource);
  void encodePVPPlayerInfoReq(unsigned int targetUin, int fightSource);
  void encodeReceivePvpReward(GameSvrClientProto::TMiniPVPPeriodReward reward);
  void encodePVPPeriodRewardReq();

  // DefendDragon.
  void encodeBloodyBattleInitReq();
  void encodeBloodyBattleGetYDSpecialRewardReq();
  void encodeBloodyBattleYDRewardReq(std::vector<BloodyBattleComm::TAttrAdd>& attrs);
  void encodeBloodyBattleTodaySpecialRewardSelectedReq(BloodyBattleComm::TBloodyBattleSpecialReward& reward);
  void encodeBloodyBattleFightReq(int stageIndex, int challengeId);

  // TerritoryScene (with the enemy territory and the honour exchange).
  void encodeGetTerritoryProgressMsg();
  void encodeTerritoryFightMsg(int cityId);
  void encodeCastleUpgradeReq(int opType, std::vector<int> cities);
  void encodeGetMatcherReq(int matchOp);
  void encodeTMatcherTerritoryFightReq(uint32_t matcherUin, int cityId);
  void encodePayTaxesReq(int timesUsedUp);
  void encodeAskGarrisonReq(int cityId, TerritoryClient::E_TERRITORY_CITY_OP_TYPE op);
  void encodeGetNowCityCanTaxesReq();
  void encodeUpgradeCityConfirmReq(int cityId);
  void encodeTerriShopGoodsListReq(bool flag);

  // Feed: the territory feed, and the ladder feed of the friend service.
  void encodeGetTerritoryFeedInfoReq();
  void encodeGetPVPFeedFlagReq();
  void encodeGetPVPFeedInfoReq();
  void encodeCancelTopPVPFeedFlagReq();

  // Friend: the friend service (HTTP envelope) and friends' garrisons.
  void encodeGetFriendReq();
  void encodeAddFriendReq(const char* name);
  void encodeDeleteFriendReq(uint32_t friendUin);
  void encodeFriendNotifyReq();
  void encodeGarrisonReq(unsigned int friendUin);

  // ShopScene.
  void encodeQueryUserCoin();
  void encodeShopGoodsList(int shopType);
  void encodeShopGoodsDetail(int mallId);
  void encodeBuyShopGoods(int mallId, int count, int buyType);
  void encodeShopGainSageList(int listType);
  void encodeShopGainSageDo(int mallId);
  void encodeBuyHiddenItem(int goodsId, int buyType);

  // goods, the store (the gift-code exchange in the HTTP envelope).
  void encodeItemListReq();
  void encodeWhGoodsDetail(int goodsId, int source);
  void encodeWhGoodsUse(int goodsId);
  void encodeGiftInboxListInfo();
  void encodeCDKeyExchange(int param, std::string& key, std::vector<char>& data);

  // ActivityConsume.
  void encodeGetAccumulateInfoReq(int activityId);
  void encodeGetAccumulateInfoDoReq(int activityId, int cfgId);

  // GiftBag.
  void encodeGiftBagInfoReq();
  void encodeGiftBagGetReq(GameEnum::E_GIFT_PACKS_TYPE type, int value);

  // ActivityAffair; the first argument of the affair builders travels last.
  void encodeGetGovAffairDispatchReq(int queryParam);
  void encodeSendGeneralToGovAffairDispatchReq(int a, int b, int c, int d);
  void encodeGovAffairDispatchUnlockReq(int a, int b);
  void encodeGovAffairDispatchGainReq(int a, int b, int c, int d);

  // DailyTask.
  void encodeDailyQuestGetMsgReq();
  void encodeDailyQuestGetRewardReq(int questId);

  // The typed request: writes message M's request structure at the top
  // level and frames it as M travels (enciphered to the game server, or
  // in the HTTP envelope). Only M's own structure is taken.
  template <typename M, typename T>
  void send(const T& body, eumSVRMSGTYPE type = SVR_MSG_TYPE_NORMAL) {
    static_assert(std::is_same<typename M::Request, T>::value, "not the request structure of the message");
    static_assert(M::kTransport == msg::Transport::Game || M::kTransport == msg::Transport::Http,
                  "a directory request is sent with sendDir");
    oyb::WyzWriter os;
    body.writeTo(os);
    if constexpr (M::kTransport == msg::Transport::Game) {
      encodeMsg(M::kId, os, true, type);
    } else {
      encodeHttpMsg(M::kId, os);
    }
  }
  // The same for the directory server, unciphered, for the account of
  // `uinText` (the logged-in one when empty).
  template <typename M, typename T>
  void sendDir(const T& body, const std::string& uinText) {
    static_assert(std::is_same<typename M::Request, T>::value, "not the request structure of the message");
    static_assert(M::kTransport == msg::Transport::Directory, "not a directory-server message");
    oyb::WyzWriter os;
    body.writeTo(os);
    encodeDirMsg(M::kId, os, false, uinText);
  }

  // Whether the request framed here is sent with the reply timer: the
  // description marks the requests whose reply nobody waits for untimed.
  bool startsReplyTimer() const { return m_timed; }
  // The message id of the request framed last (0 before any).
  int requestId() const { return m_id; }

  // The TEA step: false (nothing appended) without a 16-byte session key or
  // when the enciphered body would take the packet past its 16-bit length.
  static bool encrypt(const CBytesWriter& body, CBytesWriter& packet);

  // Reads a packet framed here back into its request (an enciphered body
  // under the session key held now). False for bytes that are no such
  // packet: too short, lengths that disagree, a body that does not decipher.
  static bool unframe(const unsigned char* bytes, int length, FramedRequest& out);
  // Frames `r` as it goes now: the next sequence, and a game-server
  // request the dialog id of now (a replayed login may have brought a new one).
  void reframe(const FramedRequest& r);

  char* getBuffer() { return m_packet.empty() ? nullptr : reinterpret_cast<char*>(m_packet.data()); }
  int getLength() const { return int(m_packet.size()); }
  const std::vector<unsigned char>& bytes() const { return m_packet; }

 private:
  void frame(int id, const unsigned char* payload, int payloadLength, bool encrypt, int16_t dialogId,
             uint32_t uin, int svrMsgType, int service, int16_t flag);

  std::vector<unsigned char> m_packet;
  int m_id = 0;
  bool m_timed = true;
};

// Whether the session key can key the TEA step.
bool hasSessionKey();

// Reads a reply envelope: head at tag 0 and body at tag 1, both required.
// Raises the serialiser's decode errors.
void readHttpEnvelope(const unsigned char* bytes, size_t length, HttpProto::THttpComm& out);

}  // namespace zelframe
