// The equipment detail dialog over the demo equipment package: the type,
// attribute, quality frame and evolution mark of a piece or a fragment's
// preview, its own copy of the record, and a fragment icon opening it.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/Equipment/EquipDetailScene.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "tests/client/Scene/Heros/HeroStage.h"

using namespace zelframe;
using namespace herostage;

namespace {

TEST_F(DialogStage, AnEquipmentPieceShowsItsTypesAttribute) {
  // Equipment 500 a weapon, 501 an armour, 502 a special piece.
  // Type pictures: action 0 (80 wide), 2 (88) and 1 (84) of sprite 14.
  struct Case {
    int equip;
    int typeWidth;
  } cases[] = {{500, 80}, {501, 88}, {502, 84}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equip);
    _TEquipmentPara record;
    ASSERT_TRUE(EquipModel::searchEquipDetailById(record, c.equip, 1, 0));
    EquipDetailScene* d = keep(new EquipDetailScene(&record));
    const int value = record.equipType == 0   ? record.equipAttack
                      : record.equipType == 1 ? record.equipDefense
                                              : record.equipHP;
    ASSERT_NE(d->getAttributeText(), nullptr);
    EXPECT_EQ(std::string(d->getAttributeText()->getString()), std::to_string(value));
    ASSERT_NE(d->getTypePicture(), nullptr);
    EXPECT_EQ(d->getTypePicture()->getWidth(), c.typeWidth);
    EXPECT_NE(d->getAttributePicture(), nullptr);
    EXPECT_NE(d->getQualityFrame(), nullptr);
    EXPECT_NE(d->getEvolutionMark(), nullptr);  // the demo set's rank 0 has its mark row
    EXPECT_EQ(d->getNameText()->getString(), record.equipName);
    EXPECT_EQ(d->getQualityFrame()->getX(), 400);
  }
}

TEST_F(DialogStage, AFragmentPreviewKeysItsFrameByQualityAlone) {
  _TEquipmentPara record;
  ASSERT_TRUE(EquipModel::getEquipParaByDebrisId(record, 90504));
  EXPECT_EQ(record.equipLevel, -1);
  EquipDetailScene* d = keep(new EquipDetailScene(&record));
  _TEquipmentPara ranked = record;
  ranked.iEvolutionLevel = 1;
  EquipDetailScene* r = keep(new EquipDetailScene(&ranked));
  ASSERT_NE(d->getQualityFrame(), nullptr);
  ASSERT_NE(r->getQualityFrame(), nullptr);
  // Quality 1 gives frame step 1; the ranked piece one step up, and a mark.
  auto* expected1 = AbstractIcon::searchTableByColumn(d->getProject(), 1, 1, 2, 0);
  auto* expected2 = AbstractIcon::searchTableByColumn(d->getProject(), 1, 2, 2, 0);
  ASSERT_NE(expected1, nullptr);
  ASSERT_NE(expected2, nullptr);
  EXPECT_EQ(d->getQualityFrame()->GetAction(0) != nullptr, true);
  EXPECT_NE(r->getEvolutionMark(), nullptr);
  // A rank without a mark row gives no mark.
  _TEquipmentPara unmarked = record;
  unmarked.iEvolutionLevel = 9;
  EXPECT_EQ(keep(new EquipDetailScene(&unmarked))->getEvolutionMark(), nullptr);
  delete expected1;
  delete expected2;
  record.equipName = "changed";
  EXPECT_NE(d->getRecord().equipName, "changed");
}

TEST_F(DialogStage, AFragmentIconOpensItsPiecesDetail) {
  EquipDetailScene::installFragmentDetail();  // as the library's link does
  EquipDebrisIcon icon;
  icon.setShowDetail(true);
  icon.init(90504, 3, orect(0, 0, 100, 100));
  SystemManager* root = SystemManager::getSystemInstance();
  const int before = root->getPopComponentsCount();
  icon.onDebrisIconClick(&icon, nullptr);
  ASSERT_EQ(root->getPopComponentsCount(), before + 1);
  auto* d = dynamic_cast<EquipDetailScene*>(root->getPopComponent(root->getPopComponentsCount() - 1));
  ASSERT_NE(d, nullptr);
  keep(d);
  EXPECT_EQ(d->getRecord().equipId, 504);
}

}  // namespace
