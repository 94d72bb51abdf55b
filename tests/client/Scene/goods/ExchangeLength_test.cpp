// The gift code's length from "Store.pakx" (table 3, row 0, column 1): a
// positive value is the length, 0 or less keeps 16; the OK button looks
// active only at that length, and is tappable at any (its tap says why).
#include <gtest/gtest.h>

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/goods/ExchangeScene.h"
#include "support/package/PackageDir.h"
#include "support/package/ScenePackage.h"

namespace zelframe {
namespace {

using zeltest::PackageDir;
using zeltest::ScenePackage;

const char* const kExchangeResPath = "/res/Varnok/ScreenSize.640x1024/";

// Scenes 0 to 8 with the OK sprite (id 0) on scene 8's sprite layer;
// tables 0 to 2 fillers, table 3 the code length.
void writeExchangePackage(const PackageDir& dir, int length) {
  ScenePackage p(dir, std::string(kExchangeResPath) + "Store.pakx");
  p.clip(0, 20, 20);
  p.frame(0);
  p.action();  // active
  p.action();  // pressed
  p.action();  // inactive
  p.sprites({0, 1, 2}, 1);
  for (int scene = 0; scene <= ExchangeScene::kExchangeScene; ++scene) {
    zeltest::MapRec sprites = zeltest::spriteLayer({0});
    sprites.entries.push_back({ExchangeScene::kOkSprite, 10, 10});
    p.scene({zeltest::layoutLayer({0}, 10, 400, 120), sprites, zeltest::layoutLayer()});
  }
  p.fillerTable("a");
  p.fillerTable("b");
  p.fillerTable("c");
  zeltest::TableRec t;
  t.name = "code";
  t.rows = 1;
  t.columns = {{"row", "int", {zeltest::Cell{"", 0}}}, {"length", "int", {zeltest::Cell{"", length}}}};
  p.table(t);
  p.write();
}

class ExchangeLength : public ::testing::Test {
 protected:
  ExchangeLength() { sys.setResPath(kExchangeResPath); }
  PackageDir dir;
  SystemManager sys;
};

TEST_F(ExchangeLength, APositivePackageValueIsTheLengthAndOthersKeepSixteen) {
  struct Case {
    int value, length;
  } cases[] = {{12, 12}, {0, 16}, {-3, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    writeExchangePackage(dir, c.value);
    ExchangeScene page;
    EXPECT_EQ(page.getCodeLength(), c.length);
    ASSERT_NE(page.getOkButton(), nullptr);
    EXPECT_EQ(page.getOkButton()->GetSubIndex(), ExchangeScene::kOkInactive);
    std::string longer(static_cast<size_t>(c.length), 'K'), old;
    std::string shorter(static_cast<size_t>(c.length - 1), 'K');
    page.onTextChanged(*page.getInputField(), longer, old);
    EXPECT_EQ(page.getOkButton()->GetSubIndex(), ExchangeScene::kOkActive);
    EXPECT_TRUE(page.getOkButton()->isFocusable());
    page.onTextChanged(*page.getInputField(), shorter, old);
    EXPECT_EQ(page.getOkButton()->GetSubIndex(), ExchangeScene::kOkInactive);
    // Grey, yet a tap reaches it: its refusal says the length wanted.
    EXPECT_TRUE(page.getOkButton()->isFocusable());
  }
}

}  // namespace
}  // namespace zelframe
