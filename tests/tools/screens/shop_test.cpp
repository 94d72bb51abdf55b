// The shop's screens as the harness draws them from the demo set
// (tools/demores/desc/packages/shop.pakx): the shop screen's header, its
// selected tab and the hiring kinds' buttons; the goods rows' buy buttons
// and the gift pack's close and buy buttons.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

const uint32_t kShopHeader = 0x4E342E, kShopTabOn = 0xC0392B, kShopTabOff = 0x8D6E63, kShopGold = 0xB8860B,
               kShopSilver = 0x607D8B, kShopCopper = 0xA0522D, kShopBuy = 0xC0392B, kShopClose = 0x5D4037,
               kShopRow = 0xF3E5C8;

// The screen's content area is at (20, 220); each hire kind's band 220 high.
TEST(ShopScreens, TheHiringTabShowsItsThreeKindsButtons) {
  screentest::expectSpots("shop-hire",
                          {
                              {600, 120, kShopHeader, "the header"},
                              {25, 145, kShopTabOn, "the hiring tab, selected"},
                              {230, 145, kShopTabOff, "the goods tab"},
                              {445, 356, kShopGold, "the gold hire button"},
                              {445, 576, kShopSilver, "the silver hire button"},
                              {445, 796, kShopCopper, "the copper hire button"},
                          },
                          {{420 + 20, 120 + 450 + 220, 160, 60, kShopCopper, "铜牌纳贤"}});
}

TEST(ShopScreens, TheGoodsTabShowsRowsWithBuyButtons) {
  screentest::expectSpots("shop-goods", {
                                            {230, 145, kShopTabOn, "the goods tab, selected"},
                                            {485, 320, kShopBuy, "the first row's buy button"},
                                            {485, 470, kShopBuy, "the second row's buy button"},
                                            {300, 230, kShopRow, "the first row"},
                                        });
}

// Bought levels 1 and 2 show their privileges and that their gift is
// bought, on rows of their own height with the list's gap below (the pane
// at y 60, rows 76 + 10 high); the privileges say what the level gives.
TEST(ShopScreens, BoughtVipRowsAreShortAndSayTheirPrivilegesAndPurchase) {
  const uint32_t kVipRow = 0xEADBC0, kBackdrop = 0xD7C4A1;
  screentest::expectSpots("shop-vip-bought", {
                                                 {300, 100, kVipRow, "the first row"},
                                                 {300, 141, kBackdrop, "the gap below it"},
                                                 {300, 200, kVipRow, "the second row"},
                                                 {300, 227, kBackdrop, "the gap below that"},
                                             });
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen("shop-vip-bought", stage, &error)) << error;
  bool said = false;
  int bought = 0;
  for (const std::string& t : stage.texts()) {
    said = said || t.find("VIP1特权：专属VIP1礼包") != std::string::npos;
    bought += t.size() > 9 && t.compare(t.size() - 9, 9, "已购买") == 0;
  }
  EXPECT_TRUE(said);
  EXPECT_EQ(bought, 2) << "one mark on each bought row, none on the rows still on sale";
  for (const std::string& fault : stage.textFaults()) ADD_FAILURE() << fault;
}

TEST(ShopScreens, TheGiftPackHasItsCloseAndBuyButtons) {
  screentest::expectSpots("shop-gift-pack", {
                                                {512, 214, kShopClose, "the close button"},
                                                {424, 756, kShopBuy, "the buy button"},
                                            });
}

}  // namespace
