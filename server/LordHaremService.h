// The palace's beauty (19001 to 19003) over the run's one player. Rules of
// this server's own:
// - the harem holds the beauties of kBeauties (beauty id, harem row); none
//   is chosen at first, and each keeps her intimacy for the run;
// - picking (19002, flag 0) is free and chooses the first beauty for a
//   term of kTermSeconds (ONLY_PRENSET_PICKED_BEAUTY while one is chosen);
//   changing (flag 1) needs a chosen one (HAREM_PRENSET_EMPTY), costs
//   kChangeCost ingots (NOT_ENOUGH_INGOT when short) and chooses the next
//   beauty for a new term; another flag is CHANGE_BEAUTY_REQ_TYPE_ERROR;
//   the reply names the ingots left;
// - a term that ran out leaves no beauty chosen;
// - a gift (19003) goes to the chosen beauty (ONLY_PRENSET_PICKED_BEAUTY
//   for another, HAREM_PRENSET_EMPTY for none), is at least one piece
//   (PARA_ERROR), every piece jewellery of kJewels (ITEM_NOT_JEWELRY) held
//   as often as given (ITEM_NOT_EXIST); each piece raises her intimacy by
//   its kJewels figure up to kMaxIntimacy (a beauty there is refused with
//   this server's results::kIntimacyFull); the pieces leave the player and
//   the reply names their counts left (0 when gone);
// - a refusal changes nothing.
#pragma once
#include <ctime>
#include <functional>
#include <map>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Harem.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class LordHaremService {
 public:
  struct Beauty {
    int id;
    int haremRow;
  };
  struct Jewel {
    int itemId;
    int intimacy;
  };
  static constexpr Beauty kBeauties[3] = {{1, 1}, {2, 2}, {3, 3}};
  static constexpr Jewel kJewels[3] = {{60701, 1}, {60702, 2}, {60703, 4}};
  static constexpr int kTermSeconds = 24 * 3600;
  static constexpr int kChangeCost = 50;
  static constexpr int kStartIntimacy = 1, kMaxIntimacy = 11;
  static constexpr int kPick = 0, kChange = 1, kIngots = 1;

  using Clock = std::function<std::time_t()>;
  explicit LordHaremService(
      PlayerWorld& world, Clock clock = [] { return std::time(nullptr); });
  void install(GameTestServer& server);

  Harem::TGetHaremsRsp harems(std::time_t now);
  Harem::TChangeHaremRsp change(GameSvrClientProto::TGameLoginUserInfo& u, int flag, std::time_t now);
  Harem::TPresentJewelryRsp present(GameSvrClientProto::TGameLoginUserInfo& u, int beautyId,
                                    const std::vector<GameSvrClientProto::TUserItemInfo>& items,
                                    std::time_t now);

 private:
  // The rules of its requests.
  msg::GetHarems::Reply getHarems(const msg::GetHarems::Request&);
  msg::ChangeHarem::Reply changeHarem(const msg::ChangeHarem::Request& req,
                                      GameSvrClientProto::TGameLoginUserInfo& u);
  msg::PresentJewelry::Reply presentJewelry(const msg::PresentJewelry::Request& req,
                                            GameSvrClientProto::TGameLoginUserInfo& u);

  Harem::TBeautyInfo record(int index) const;
  // The chosen beauty's index, none (-1) once her term ran out.
  int chosen(std::time_t now);

  PlayerWorld& m_world;
  Clock m_clock;
  // Changed only under the world's lock, in the handlers.
  int m_chosen = -1;
  std::time_t m_termEnd = 0;
  std::vector<int> m_intimacy;
};

}  // namespace zeltest
