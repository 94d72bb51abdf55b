// The equipment row as the stage draws it over the demo set: the wearer's
// head sits in its border, beside the wearer's name, not over it.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "client/Scene/Equipment/EquipItem.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "tests/client/Scene/Heros/HeroStage.h"
#include "tests/client/Scene/Heros/StageInk.h"

namespace zelframe {
namespace {

using herostage::HeroStage;

// Where the test puts the row on the screen.
constexpr int kRowX = 20, kRowY = 100;

// Every piece of the demo login worn by a hero: each row's wearer's name
// shows from its first character on (the demo heads are larger than the
// border, so a head drawn at its picture's size reached over the name).
TEST_F(HeroStage, AWornPiecesRowShowsTheWearersWholeName) {
  EquipModel* model = EquipModel::sharedModel();
  ASSERT_NE(model, nullptr);
  model->updateEquipOwnerUserInfo();
  int headed = 0;
  for (_TEquipmentPara* p : *model->getEquipParaInfoList()) {
    if (!p || p->equipUser.empty() || p->ownerHeroIconId == -1) continue;
    auto* row = new EquipItem(p, nullptr, EQUIP_ITEM_LIST);
    row->setPosition(kRowX, kRowY);
    stage.adopt(row);
    StringItem* name = row->getUserText();
    ASSERT_NE(name, nullptr) << p->iID;
    // The first character's cell: one font height square from the text's corner.
    const int cell = name->getFontHeight();
    const int x = kRowX + name->getX(), y = kRowY + name->getY();
    EXPECT_GE(herostage::inkOf(stage, name, x, y, cell, cell), herostage::kGlyphInk)
        << "piece " << p->iID << ": the first character of " << utf8(p->equipUser) << " is covered";
    // The head, where the package has one, still shows, within its border.
    if (!row->getUserHead()) {
      row->setVisible(false);
      continue;
    }
    ++headed;
    orect border;
    row->getRectByResId(border, EquipItem::kHeadBorderRect);
    EXPECT_GE(herostage::inkOf(stage, row->getUserHead(), kRowX + border.iax, kRowY + border.iay,
                               border.getw(), border.geth()),
              border.getw() * border.geth() / 4)
        << "piece " << p->iID;
    EXPECT_EQ(herostage::inkOf(stage, row->getUserHead(), kRowX + border.iax + border.getw(),
                               kRowY + border.iay, cell, border.geth()),
              0)
        << "piece " << p->iID << ": the head reaches past its border";
    row->setVisible(false);
  }
  EXPECT_GT(headed, 0) << "the demo login dresses its heroes";
}

}  // namespace
}  // namespace zelframe
