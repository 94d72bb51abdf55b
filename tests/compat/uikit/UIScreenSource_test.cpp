#include "compat/uikit/UIScreenSource.h"

#include <gtest/gtest.h>

namespace {

UIScreenFacts wideRetinaScreen() {
  UIScreenFacts facts;
  facts.bounds = CGRectMake(0, 0, 568, 320);
  facts.scale = 2;
  return facts;
}

// This program links no platform layer: nothing gives the GL view's facts
// but the test.
TEST(UIScreenSource, RestingScreenUntilASourceIsGivenAndAfterItIsTakenBack) {
  UIScreenFacts resting = uikitScreenFacts();
  EXPECT_DOUBLE_EQ(resting.bounds.size.width, 320);
  EXPECT_DOUBLE_EQ(resting.bounds.size.height, 480);
  EXPECT_DOUBLE_EQ(resting.scale, 1);

  uikitSetScreenSource(&wideRetinaScreen);
  UIScreenFacts given = uikitScreenFacts();
  EXPECT_DOUBLE_EQ(given.bounds.size.width, 568);
  EXPECT_DOUBLE_EQ(given.bounds.size.height, 320);
  EXPECT_DOUBLE_EQ(given.scale, 2);

  uikitSetScreenSource(nullptr);
  EXPECT_DOUBLE_EQ(uikitScreenFacts().bounds.size.width, 320);
  EXPECT_DOUBLE_EQ(uikitScreenFacts().scale, 1);
}

}  // namespace
