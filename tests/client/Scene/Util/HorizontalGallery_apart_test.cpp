// The gallery slides so that the chosen item is wholly in view, in 400 ms.
#include "client/Scene/Util/HorizontalGallery.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"

using namespace zelframe;

namespace {

struct GalleryTest : ::testing::Test {
  GalleryTest() {
    setViewWidth(640);
    setViewHeight(1024);
    gallery.setSize(300, 100);
    gallery.setFixedGap(true);  // items side by side, not squeezed into the width
    gallery.setColumnGap(0);
    std::vector<Component*> raw;
    for (auto& it : items) {
      it.reset(new Component());
      it->setSize(100, 100);
      raw.push_back(it.get());
    }
    gallery.setGallery(&raw);
  }
  ~GalleryTest() override { gallery.removeAll(); }
  // Runs the slide to its end.
  void slide() {
    for (int i = 0; i < 40; i++) {
      clock.advance(16);
      gallery.handle(0.016f);
    }
  }
  zeltest::FakeClock clock;
  HorizontalGallery gallery;
  std::unique_ptr<Component> items[6];
};

}  // namespace

TEST_F(GalleryTest, ChosenItemSlidesWhollyIntoView) {
  ASSERT_EQ(gallery.getLineCount(), 6);
  ASSERT_GE(items[4]->getX(), 300) << "item 4 starts out of view";
  const int field = gallery.getScrollFieldWidth();
  gallery.selectItem(4);
  slide();
  const int o = gallery.getViewPortX();
  EXPECT_EQ(items[4]->getX() + items[4]->getWidth() - o, field);  // its right edge at the field's
  gallery.selectItem(0);
  slide();
  EXPECT_EQ(items[0]->getX() - gallery.getViewPortX(), 0);
  const int before = gallery.getViewPortX();
  gallery.selectItem(1);  // already in view: no slide
  slide();
  EXPECT_EQ(gallery.getViewPortX(), before);
}

TEST_F(GalleryTest, NextAndPreviousStopAtTheEnds) {
  EXPECT_EQ(gallery.selectNextItem(5), -1);
  EXPECT_EQ(gallery.selectNextItem(2), 3);
  EXPECT_EQ(gallery.selectPreviousItem(0), -1);
  EXPECT_EQ(gallery.selectPreviousItem(3), 2);
  gallery.selectItem(9);   // ignored
  gallery.selectItem(-1);  // ignored
  gallery.setGallery(nullptr);
  EXPECT_EQ(gallery.getLineCount(), 6);
}
