#include "server/RequestCatalogue.h"

#include <type_traits>

#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"

namespace zeltest {

namespace {

template <typename T>
bool readRequest(const std::vector<unsigned char>& payload, std::string* error) {
  T req;
  try {
    oyb::WyzReader is(payload.data(), payload.size());
    req.readFrom(is);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  oyb::WyzWriter os;
  req.writeTo(os);
  std::vector<unsigned char> again(os.getBuffer(), os.getBuffer() + os.getLength());
  if (again != payload) {
    if (error) *error = "the body is not the fields of its structure in tag order";
    return false;
  }
  return true;
}

template <typename T>
std::vector<unsigned char> writeReply() {
  T rsp;
  oyb::WyzWriter os;
  rsp.writeTo(os);
  return std::vector<unsigned char>(os.getBuffer(), os.getBuffer() + os.getLength());
}

std::vector<unsigned char> noReply() { return {}; }

template <typename Reply>
constexpr std::vector<unsigned char> (*replyOf())() {
  if constexpr (std::is_void<Reply>::value) {
    return &noReply;
  } else {
    return &writeReply<Reply>;
  }
}

// The request's name as logged: the game server's own namespace left out.
constexpr const char* shortName(const char* name) {
  const char own[] = "GameSvrClientProto::";
  for (size_t i = 0; i + 1 < sizeof own; ++i)
    if (name[i] != own[i]) return name;
  return name + sizeof own - 1;
}

template <typename M>
CatalogueEntry game() {
  static_assert(M::kTransport == msg::Transport::Game, "not a game-server message");
  static_assert(!std::is_void<typename M::Reply>::value, "a game request of the catalogue is answered");
  return CatalogueEntry{M::kId, false, shortName(M::kRequestName), &readRequest<typename M::Request>,
                        &writeReply<typename M::Reply>};
}
template <typename M>
CatalogueEntry http() {
  static_assert(M::kTransport == msg::Transport::Http, "not a command of the HTTP envelope");
  return CatalogueEntry{M::kId, true, M::kRequestName, &readRequest<typename M::Request>,
                        replyOf<typename M::Reply>()};
}

std::vector<CatalogueEntry> makeCatalogue() {
  return {
      // Heroes, skills, equipment, formations and the lord.
      game<msg::UpdateBattle>(),
      game<msg::EquipEvolution>(),
      game<msg::HeroEvolution>(),
      game<msg::SkillEvolution>(),
      game<msg::EquipUpgrade>(),
      game<msg::Offering>(),
      game<msg::WashProp>(),
      game<msg::Teach>(),
      game<msg::SetLordSkill>(),
      game<msg::UpgradeLordSkill>(),
      game<msg::HeroRecruit>(),
      game<msg::GeneralTrain>(),
      game<msg::LordCreation>(),
      game<msg::GeneralChart>(),
      game<msg::EquipDebrisCompose>(),
      game<msg::OperateFate>(),
      game<msg::OfficialPositions>(),
      game<msg::OfficialPositionDesignate>(),
      game<msg::GetHarems>(),
      game<msg::ChangeHarem>(),
      game<msg::PresentJewelry>(),
      // Campaigns, the ladder and dragon defence.
      game<msg::PveProgress>(),
      game<msg::PveFight>(),
      game<msg::PvpRank>(),
      game<msg::PvpBattle>(),
      game<msg::PvpBattleInfo>(),
      game<msg::ReceivePvpReward>(),
      game<msg::PvpPeriodReward>(),
      game<msg::BloodyBattleInit>(),
      game<msg::BloodyBattleYesterdayReward>(),
      game<msg::BloodyBattleYesterdayRewardChosen>(),
      game<msg::BloodyBattleTodayRewardChosen>(),
      game<msg::BloodyBattleFight>(),
      // Territory.
      game<msg::TerritoryProgress>(),
      game<msg::TerritoryFight>(),
      game<msg::UpgradeCity>(),
      game<msg::ExpeditionFeed>(),
      game<msg::GetMatcher>(),
      game<msg::MatcherTerritoryFight>(),
      game<msg::PayTaxes>(),
      game<msg::AskFriendsGarrison>(),
      game<msg::GarrisonFriendCity>(),
      game<msg::NowCityCanTaxes>(),
      game<msg::UpgradeCityConfirm>(),
      game<msg::TerriShopGoodsList>(),
      // Shop, goods, gifts, activities, affairs and daily tasks.
      game<msg::ItemBriefInfoList>(),
      game<msg::AccumulateInfo>(),
      game<msg::AccumulateReceive>(),
      game<msg::GiftPacksShow>(),
      game<msg::GiftPacksGetReward>(),
      game<msg::GovAffairInfo>(),
      game<msg::GovAffairSetGeneral>(),
      game<msg::GovAffairUnlock>(),
      game<msg::GovAffairReward>(),
      game<msg::DailyQuestList>(),
      game<msg::DailyQuestReward>(),
      game<msg::QueryUserCoin>(),
      game<msg::ShopGoodsList>(),
      game<msg::ShopGoodsDetail>(),
      game<msg::ShopGoodsBuy>(),
      game<msg::ShopGainSageList>(),
      game<msg::ShopGainSageDo>(),
      game<msg::WarehouseGoodsDetail>(),
      game<msg::WarehouseGoodsUse>(),
      game<msg::EquipSell>(),
      game<msg::CommonBuy>(),
      game<msg::GiftInboxList>(),
      // The friend service and the gift-code exchange.
      http<msg::GetFriend>(),
      http<msg::AddFriend>(),
      http<msg::DeleteFriend>(),
      http<msg::FriendNotify>(),
      http<msg::GetPvpFeedFlag>(),
      http<msg::GetPvpFeedInfo>(),
      http<msg::CancelTopPvpFeedFlag>(),
      http<msg::GiftByCdKey>(),
  };
}

}  // namespace

const std::vector<CatalogueEntry>& requestCatalogue() {
  static const std::vector<CatalogueEntry> catalogue = makeCatalogue();
  return catalogue;
}

const CatalogueEntry* findCatalogueEntry(int id, bool isHttp) {
  for (const CatalogueEntry& e : requestCatalogue())
    if (e.id == id && e.http == isHttp) return &e;
  return nullptr;
}

}  // namespace zeltest
