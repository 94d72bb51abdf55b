#include "client/Scene/ShopScene/ShopGoodsIcon.h"

#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

int simpleIconTypeOfGoods(int goodsKind) {
  switch (goodsKind) {
    case kGoodsHero: return IconBuilder::kHero;
    case kGoodsHeroSoul: return IconBuilder::kHeroSoul;
    case kGoodsEquipment: return IconBuilder::kEquipment;
    case kGoodsSkill: return IconBuilder::kSkill;
    case kGoodsItem: return IconBuilder::kItem;
    case kGoodsCurrency: return IconBuilder::kCurrency;
    case kGoodsEquipmentDebris: return IconBuilder::kEquipmentDebris;
    default: return -1;
  }
}

}  // namespace zelframe
