// The reward path as the store fills it, for tests of the screens that
// call it: one display record a currency and an item of a bag, in that
// order, and the bags applied and shown. The path it replaced comes back
// when it goes.
#pragma once
#include <vector>

#include "client/Scene/ShopScene/model/RewardPath.h"

namespace zeltest {

struct RecordingRewardPath {
  RecordingRewardPath() : saved(zelframe::currentRewardPath()) {
    zelframe::RewardPath path;
    path.handleBag = [this](std::vector<zelframe::TShopParaDetail>& out,
                            const GameSvrClientProto::TRewardBag& bag, bool apply) {
      (apply ? applied : shown).push_back(bag);
      for (const auto& c : bag.mapCurrency)
        out.push_back(record(zelframe::kGoodsCurrency, c.first, c.second));
      for (const auto& i : bag.vecItem) out.push_back(record(zelframe::kGoodsItem, i.iItemID, i.iCount));
    };
    zelframe::setRewardPath(path);
  }
  ~RecordingRewardPath() { zelframe::setRewardPath(saved); }
  RecordingRewardPath(const RecordingRewardPath&) = delete;
  RecordingRewardPath& operator=(const RecordingRewardPath&) = delete;

  static zelframe::TShopParaDetail record(int kind, int id, int count) {
    zelframe::TShopParaDetail d;
    d.tGoodsBriefInfo.iGoodsType = kind;
    d.tGoodsBriefInfo.iGoods = id;
    d.tGoodsBriefInfo.iCount = count;
    return d;
  }

  zelframe::RewardPath saved;
  std::vector<GameSvrClientProto::TRewardBag> applied, shown;
};

}  // namespace zeltest
