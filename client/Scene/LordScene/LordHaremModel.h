// The palace's beauties as the harem replies left them: the list, the
// chosen one, her term and the change's price, and what she says next.
// The controller feeds it; the palace screens observe it.
#pragma once
#include <cstdint>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Harem.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

// What the beauty says as her detail opens.
enum E_BEAUTY_WORDS {
  E_BEAUTY_WORDS_NONE = 0,
  E_BEAUTY_WORDS_OPENING = 1,
  E_BEAUTY_WORDS_GIFT = 2,
  E_BEAUTY_WORDS_PRECIOUS_GIFT = 3,
  E_BEAUTY_WORDS_FULL = 4,  // shown, never stored
};

class LordHaremModel final : public Model {
 public:
  enum HaremNotifyType {
    HAREM_NOTIFY_NO_BEAUTY = 1235,
    HAREM_NOTIFY_BEAUTY = 1236,
    HAREM_NOTIFY_PRESENTED = 1238,
  };
  // The chosen beauty's record.
  struct Beauty {
    static constexpr int kId = HAREM_NOTIFY_BEAUTY;
    using Data = Harem::TBeautyInfo;
  };
  // Jewellery, the only gifts.
  static constexpr int kJewelryType = 6;

  LordHaremModel() = default;
  ~LordHaremModel() = default;
  LordHaremModel(const LordHaremModel&) = delete;
  LordHaremModel& operator=(const LordHaremModel&) = delete;

  // The registry's harem model, or null.
  static LordHaremModel* sharedModel();

  // Fed by the controller, not by a data-centre source.
  void updateSelf(void*) override {}
  void* convertWyz2UiData(void*) override { return nullptr; }

  void initBeautyDetail(const Harem::TGetHaremsRsp& rsp);
  void initBeautyCache(std::vector<Harem::TBeautyInfo>& beauties);
  void updateChosenBeautyInfo(const Harem::TBeautyInfo& info);
  // The first beauty with that id; null for an id below 1 or none.
  Harem::TBeautyInfo* getBeautyInfoById(int id);
  // Seconds left in the chosen beauty's term, never below 0.
  int64_t getLastExpireDuration() const;
  // The held items whose row is jewellery, in the list's order.
  void getItemInfoByType(std::vector<GameSvrClientProto::TUserItemInfo>& out, int type);
  // Tells a notice that carries nothing: no beauty chosen, a gift presented.
  void sendNotify(HaremNotifyType type);

  const std::vector<Harem::TBeautyInfo>& beauties() const { return m_beauties; }
  int chosenBeautyId() const { return m_chosenId; }
  Harem::TBeautyInfo* chosenBeauty() { return getBeautyInfoById(m_chosenId); }
  int64_t leftSeconds() const { return m_leftSeconds; }
  int64_t expireTime() const { return m_expireTime; }
  int changeCost() const { return m_changeCost; }
  int words() const { return m_words; }
  void setWords(int words) { m_words = words; }

 private:
  std::vector<Harem::TBeautyInfo> m_beauties;
  int m_chosenId = 0;
  HaremComm::TChangeBeautyInfo m_changeInfo;
  int64_t m_leftSeconds = 0;
  int64_t m_expireTime = 0;
  int m_changeCost = 0;
  int m_words = E_BEAUTY_WORDS_NONE;
};

}  // namespace zelframe
