// Filling the data centre from a login reply with 200 heroes, 500 items and
// 300 pieces of equipment while 50 observers watch the sources, against
// decoding that reply alone.
#include <cstdio>
#include <vector>

#include "bench_report.h"
#include "login_reply.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace {

using namespace GameSvrClientProto;
using zelbench::formationPos;
using zelframe::DataCenter;

const int kHeroes = 200;
const int kItems = 500;
const int kEquipment = 300;
const int kObservers = 50;
const int kRounds = 100;  // logins or decodes per timed run

TUserLoginRsp makeLogin() {
  TUserLoginRsp rsp;
  TGameLoginUserInfo& u = rsp.stUserInfo;
  u.iUin = 3000012345u;
  u.sName = "lord";
  u.iLevel = 66;
  u.iSilverBalance = 4500000;
  for (int i = 0; i < 5; ++i) {
    TUserBattle b;
    b.stPos = formationPos(i);
    b.iUserHeroID = 1000 + i;
    u.vecUserBattle.push_back(b);
  }
  for (int i = 0; i < kHeroes; ++i) {
    TGameHeroInfo h;
    h.iID = 1000 + i;
    h.iHeroID = 100 + i % 50;
    h.iLevel = 1 + i % 80;
    h.iAttackValue = 2500 + 13 * i;
    h.stBattlePos = formationPos(i);
    h.mapBuff[1] = {1000001, 1000002};
    u.vecGameHerosInfo.push_back(h);
    TGameSkill s;
    s.iID = 3000 + i;
    s.iSkillID = 40000 + i;
    s.stBattlePos = formationPos(i);
    u.vecGameSkill.push_back(s);
  }
  for (int i = 0; i < kEquipment; ++i) {
    TEquipmentInfo e;
    e.iID = 5000 + i;
    e.iEquipId = 20000 + i;
    e.iEquipLevel = 1 + i % 60;
    e.stBattlePos = formationPos(i);
    u.vecEquipmentInfo.push_back(e);
  }
  for (int i = 0; i < kItems; ++i) {
    TUserItemInfo it;
    it.iItemID = 60000 + i;
    it.iCount = 1 + i % 9;
    u.vecItemInfo.push_back(it);
  }
  for (int i = 0; i < 40; ++i) {
    TUserHeroSoul s;
    s.iSoulID = 10000 + i;
    s.iCount = i;
    u.vecSoul.push_back(s);
    TUserEquipDebris d;
    d.iDebrisID = 90000 + i;
    d.iCount = i + 1;
    u.vecEquipDebris.push_back(d);
  }
  u.stCustomHeroInfo.sFateId = "1|2|3";
  return rsp;
}

struct Watcher : zelframe::Observer {
  size_t calls = 0;
  void updateSelf(void*) override { ++calls; }
};

}  // namespace

int main() {
  if (!zelbench::wanted("datacenter-login")) return 0;
  oyb::WyzWriter w;
  makeLogin().writeTo(w);
  const std::vector<unsigned char> bytes = w.bytes();

  TUserLoginRsp decoded;
  {
    oyb::WyzReader is(bytes.data(), bytes.size());
    decoded.readFrom(is);
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  zelframe::Observable* sources[] = {&dc->mainCityDataSource,   &dc->itemsDataSource, &dc->groupDataSource,
                                     &dc->equipDataSource,      &dc->skillDataSource, &dc->heroDataSource,
                                     &dc->soulDataSource,       &dc->lordDataSource,  &dc->activityDataSource,
                                     &dc->equipDebrisDataSource};
  const int sourceCount = int(sizeof(sources) / sizeof(sources[0]));
  std::vector<Watcher> watchers(kObservers);
  for (int i = 0; i < kObservers; ++i) sources[i % sourceCount]->addObserver(&watchers[i]);

  size_t sink = 0;
  double decodeS = zelbench::bestSeconds([&] {
    for (int i = 0; i < kRounds; ++i) {
      TUserLoginRsp r;
      oyb::WyzReader is(bytes.data(), bytes.size());
      r.readFrom(is);
      sink += r.stUserInfo.vecItemInfo.size();
    }
  });
  // The login hands its decoded reply over, so each round fills from a
  // reply of its own, decoded before the clock starts.
  std::vector<TUserLoginRsp> replies;
  double loginS = zelbench::bestSeconds(
      [&] {
        for (int i = 0; i < kRounds; ++i) {
          dc->initDataCenter(std::move(replies[size_t(i)].stUserInfo));
          sink += dc->itemsDataSource.getData().vecItems.size();
        }
      },
      [&] { replies.assign(size_t(kRounds), decoded); });
  if (dc->heroDataSource.getData().vecGameHerosInfo.size() != size_t(kHeroes) || watchers[0].calls == 0) {
    std::fprintf(stderr, "datacenter-login: the data centre was not filled\n");
    return 1;
  }
  zelbench::report("datacenter-login", loginS / kRounds * 1e6, "us", loginS / decodeS, "decoding the reply");
  DataCenter::destroy();
  if (sink == 42) std::printf(" ");
  return 0;
}
