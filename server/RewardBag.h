// A reward bag given to the run's player: currencies by kind into the
// wallet, items, souls and fragments added to the held counts, and new
// pieces, generals and skills taking the player's next instance ids,
// which the bag then carries.
#pragma once
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Wallet.h"

namespace zeltest {

// Currency kinds of a reward bag (client/Protocol/Wallet.h).
namespace rewardbag {
namespace wallet = GameSvrClientProto::wallet;
constexpr int kCoins = wallet::kSilver, kIngots = wallet::kIngots, kForage = wallet::kForage,
              kOrders = wallet::kOrders, kExperience = wallet::kExperience, kPrestige = wallet::kPrestige;
// The washing item: counted in the lord's record, never in the item list.
// Every goods record of it carries this name, its item row's.
constexpr int kWashItem = 61000;
constexpr const char* kWashItemName = "洗髓丹";
// The most units one grant gives: pieces, generals and skills are one
// record each, so the count a request asks for must not run unbounded.
constexpr int kMaxUnits = 9999;
}  // namespace rewardbag

// The wallet's rule, as the client's: a kind the wallet holds moves (kept
// between 0 and its largest figure), any other (experience among them)
// nothing.
void addCurrency(GameSvrClientProto::TGameLoginUserInfo& u, int kind, int amount);
// A won fight's experience: the lord's, which its reply carries whole.
void giveExperience(GameSvrClientProto::TGameLoginUserInfo& u, int amount);
// Adds `count` of item `id` to the held count (the washing item to the
// lord's record); gives the record of what was given, as replies carry it.
GameSvrClientProto::TUserItemInfo giveItem(GameSvrClientProto::TGameLoginUserInfo& u, int id, int count);
// The units `count` times the goods give (their number each, at least one),
// reckoned in 64 bits; -1 when the count is below 1 or the units exceed
// rewardbag::kMaxUnits.
int goodsUnits(const GameSvrClientProto::TShopGoodsInfo& g, int count);
// Goods of a shop (kinds 0 to 5 and 7) as the bag they give, `count` times:
// one record with the units where the record has a count, one record a
// unit where it has none; an empty bag when goodsUnits refuses the count.
GameSvrClientProto::TRewardBag goodsBag(const GameSvrClientProto::TShopGoodsInfo& g, int count = 1);
// Adds what `more` holds to `into`: its records after `into`'s, its
// currencies to `into`'s.
void mergeBag(GameSvrClientProto::TRewardBag& into, const GameSvrClientProto::TRewardBag& more);
void giveRewardBag(GameSvrClientProto::TRewardBag& bag, GameSvrClientProto::TGameLoginUserInfo& u);

}  // namespace zeltest
