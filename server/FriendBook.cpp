#include "server/FriendBook.h"

#include <algorithm>
#include <map>

#include "server/ResultCodes.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace V = VKFriendBean;

FriendBook::Person bookPerson(uint32_t uin, const char* name, int type, int combat, const char* fight,
                              int limit, int count) {
  FriendBook::Person p;
  p.info.iUin = uin;
  p.info.iZoneID = 1;
  p.info.sName = wireText(name);
  p.info.iIcon = 1 + int(uin % 6);
  p.info.iGameLevel = 10 + int(uin % 10);
  p.info.iGameVipLvl = int(uin % 3);
  p.info.iMasterQuality = 2;
  p.info.iMasterRank = int(uin % 2);
  p.info.iCombatIndex = combat;
  p.info.iFriendType = type;
  p.info.iGarrisonLimit = limit;
  p.info.iGarrisonCount = count;
  for (int i = 0; i < count; ++i) p.info.vGarrisonUins.push_back(3600000000u + uint32_t(i));
  p.fight = fight;
  return p;
}

}  // namespace

FriendBook::FriendBook()
    : FriendBook({bookPerson(3500000001u, "好友1", 0, 1200, "rival", 3, 1),
                  bookPerson(3500000002u, "好友2", 1, 5400, "melee-lost", 2, 0),
                  bookPerson(3500000003u, "好友3", 0, 2600, "rival", 2, 2),
                  bookPerson(3500000007u, "玩家7", 0, 800, "rival", 1, 0),
                  bookPerson(3500000008u, "玩家8", 0, 900, "rival", 0, 0),
                  bookPerson(3500000009u, "玩家9", 0, 1000, "melee-lost", 1, 0)},
                 {3500000001u, 3500000002u, 3500000003u}, {3500000007u, 3500000008u}) {}

FriendBook::FriendBook(std::vector<Person> people, std::vector<uint32_t> friends,
                       std::vector<uint32_t> requests)
    : m_people(std::move(people)), m_friends(std::move(friends)) {
  for (uint32_t uin : requests) {
    if (const Person* p = find(uin)) {
      V::TFriendAddNotify n;
      n.stAddMsg.iUin = uin;
      n.stAddMsg.sName = p->info.sName;
      n.iStatus = 0;
      m_requests.push_back(n);
    }
  }
}

FriendBook::Person* FriendBook::find(uint32_t uin) {
  for (auto& p : m_people) {
    if (p.info.iUin == uin) return &p;
  }
  return nullptr;
}

const FriendBook::Person* FriendBook::find(uint32_t uin) const {
  for (const auto& p : m_people) {
    if (p.info.iUin == uin) return &p;
  }
  return nullptr;
}

std::vector<V::TFriendInfo> FriendBook::friends() const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<V::TFriendInfo> out;
  for (uint32_t uin : m_friends) {
    if (const Person* p = find(uin)) out.push_back(p->info);
  }
  return out;
}

std::vector<V::TFriendAddNotify> FriendBook::requests() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_requests;
}

int FriendBook::add(const std::string& gbkName, std::vector<V::TFriendInfo>* added) {
  std::lock_guard<std::mutex> guard(m_lock);
  const Person* who = nullptr;
  for (const auto& p : m_people) {
    if (p.info.sName == gbkName) who = &p;
  }
  if (!who) return V::VK_FRIEND_RET_USER_NOT_EXSIT;
  const uint32_t uin = who->info.iUin;
  if (std::find(m_friends.begin(), m_friends.end(), uin) != m_friends.end())
    return V::VK_FRIEND_RET_USER_IN_FRIENDS;
  m_friends.push_back(uin);
  for (auto& n : m_requests) {
    if (n.stAddMsg.iUin == uin) n.iStatus = 1;
  }
  if (added) added->push_back(who->info);
  return 0;
}

int FriendBook::remove(uint32_t uin) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = std::find(m_friends.begin(), m_friends.end(), uin);
  if (it == m_friends.end()) return V::VK_FRIEND_RET_USER_NOT_IN_FRIEND;
  m_friends.erase(it);
  return 0;
}

bool FriendBook::isFriend(uint32_t uin) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return std::find(m_friends.begin(), m_friends.end(), uin) != m_friends.end();
}

bool FriendBook::friendOf(uint32_t uin, V::TFriendInfo* out) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (std::find(m_friends.begin(), m_friends.end(), uin) == m_friends.end()) return false;
  const Person* p = find(uin);
  if (p && out) *out = p->info;
  return p != nullptr;
}

std::string FriendBook::fightOf(uint32_t uin) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (std::find(m_friends.begin(), m_friends.end(), uin) == m_friends.end()) return std::string();
  const Person* p = find(uin);
  return p ? p->fight : std::string();
}

void FriendBook::setFightStatus(uint32_t uin, int status) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (Person* p = find(uin)) p->info.iFightStatus = status;
  m_fightNotice = 1;
}

int FriendBook::fightNotice() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_fightNotice;
}

void FriendBook::clearFightNotice() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_fightNotice = 0;
}

int FriendBook::garrison(uint32_t friendUin, uint32_t playerUin,
                         std::map<uint32_t, TerritoryClient::TGarrisinCityNumInfo>* numbers) {
  std::lock_guard<std::mutex> guard(m_lock);
  int code = 0;
  Person* p =
      std::find(m_friends.begin(), m_friends.end(), friendUin) != m_friends.end() ? find(friendUin) : nullptr;
  if (!p) {
    code = GameSvrClientProto::E_SVR_RET_TERRITORY_NOT_FIND_FRIEND_USER_INFO;
  } else {
    V::TFriendInfo& f = p->info;
    const bool there =
        std::find(f.vGarrisonUins.begin(), f.vGarrisonUins.end(), playerUin) != f.vGarrisonUins.end();
    if (there) {
      code = GameSvrClientProto::E_SVR_RET_INVALID_STATTUS_FOR_GARRISON_CITY;
    } else if (f.iGarrisonCount >= f.iGarrisonLimit) {
      code = GameSvrClientProto::E_SVR_RET_GET_GARRISON_NO_ENOUGH_CITY;
    } else {
      f.iGarrisonCount += 1;
      f.vGarrisonUins.push_back(playerUin);
    }
  }
  if (numbers) {
    numbers->clear();
    for (uint32_t uin : m_friends) {
      if (const Person* q = find(uin)) {
        TerritoryClient::TGarrisinCityNumInfo n;
        n.iCityNum = q->info.iGarrisonLimit;
        n.iGarrisonNum = q->info.iGarrisonCount;
        n.vecGarrisonUin = q->info.vGarrisonUins;
        (*numbers)[uin] = n;
      }
    }
  }
  return code;
}

}  // namespace zeltest
