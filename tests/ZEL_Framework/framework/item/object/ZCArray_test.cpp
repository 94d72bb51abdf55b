#include "ZEL_Framework/framework/item/object/ZCArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/item/object/ZCSet.h"

using namespace zelframe;

namespace {

// A managed object (as actions and timers are) that counts its deaths and
// can be copied.
struct Counted : ZelObject {
  Counted(int* deathCount, int v = 0) : deaths(deathCount), value(v) { setManaged(true); }
  ~Counted() override { ++*deaths; }
  ZelObject* copyWithZone(ZCZone*) override { return new Counted(deaths, value); }
  bool isEqual(const ZelObject* other) override {
    auto o = dynamic_cast<const Counted*>(other);
    return o && o->value == value;
  }
  int* deaths;
  int value;
};

// Records programming-error reports for the length of a test.
class ReportRecorder {
 public:
  ReportRecorder() {
    zcSetAssertHandler([this](const char* source, const char* text) {
      reports.push_back(std::string(source) + ": " + text);
    });
  }
  ~ReportRecorder() { zcSetAssertHandler(nullptr); }
  std::vector<std::string> reports;
};

class ZCArrayTest : public ::testing::Test {
 protected:
  Counted* make(int value = 0) { return new Counted(&deaths, value); }
  int deaths = 0;
};

TEST_F(ZCArrayTest, PlainArrayGrowsByDoublingAndShrinksOnRequest) {
  _zcArray* arr = zcArrayNew(0);
  EXPECT_EQ(1u, arr->allocated);
  EXPECT_EQ(0u, arr->num);
  Counted* a = make();
  for (int i = 0; i < 3; ++i) zcArrayAppendObjectWithResize(arr, a);
  EXPECT_EQ(4u, arr->allocated);
  EXPECT_EQ(3, a->retainCount());
  zcArrayShrink(arr);
  EXPECT_EQ(3u, arr->allocated);
  zcArrayRemoveAllObjects(arr);
  EXPECT_EQ(3u, arr->allocated);
  EXPECT_EQ(1, deaths);
  zcArrayShrink(arr);
  EXPECT_EQ(1u, arr->allocated);
  zcArrayFree(arr);
  EXPECT_EQ(nullptr, arr);
  zcArrayFree(arr);  // null is fine
}

TEST_F(ZCArrayTest, PlainArrayRemovalKeepsOrFillsTheGap) {
  _zcArray* arr = zcArrayNew(4);
  Counted* e[4] = {make(0), make(1), make(2), make(3)};
  for (Counted* c : e) zcArrayAppendObject(arr, c);
  e[0]->retain();
  zcArrayRemoveObjectAtIndex(arr, 0, false);  // count untouched
  EXPECT_EQ(2, e[0]->retainCount());
  EXPECT_EQ(e[1], arr->arr[0]);
  zcArrayFastRemoveObjectAtIndex(arr, 0);  // last moves into the gap
  EXPECT_EQ(1, deaths);
  ASSERT_EQ(2u, arr->num);
  EXPECT_EQ(e[3], arr->arr[0]);
  EXPECT_EQ(e[2], arr->arr[1]);
  EXPECT_EQ(ZC_INVALID_INDEX, zcArrayGetIndexOfObject(arr, e[1]));
  zcArrayRemoveObject(arr, e[1]);  // absent: nothing
  EXPECT_EQ(2u, arr->num);
  zcArrayFree(arr);
  EXPECT_EQ(3, deaths);
  e[0]->release();
  e[0]->release();
  EXPECT_EQ(4, deaths);
}

TEST_F(ZCArrayTest, PlainArrayInsertAppendAndRemoveArray) {
  _zcArray* a = zcArrayNew(1);
  _zcArray* b = zcArrayNew(1);
  Counted* x = make(1);
  Counted* y = make(2);
  Counted* z = make(3);
  zcArrayAppendObjectWithResize(a, x);
  zcArrayAppendObjectWithResize(a, z);
  zcArrayInsertObjectAtIndex(a, y, 1);
  EXPECT_EQ(y, a->arr[1]);
  EXPECT_EQ(z, a->arr[2]);
  zcArrayAppendObjectWithResize(b, z);
  zcArrayAppendObjectWithResize(b, x);
  zcArrayAppendArrayWithResize(a, b);
  EXPECT_EQ(5u, a->num);
  EXPECT_EQ(3, z->retainCount());
  zcArrayRemoveArray(a, b);  // first occurrences of z and x go
  ASSERT_EQ(3u, a->num);
  EXPECT_EQ(y, a->arr[0]);
  EXPECT_EQ(z, a->arr[1]);
  EXPECT_EQ(x, a->arr[2]);
  zcArrayFree(a);
  zcArrayFree(b);
  EXPECT_EQ(3, deaths);
}

TEST_F(ZCArrayTest, RemoveAtIndexReleasesOnlyWhenAsked) {
  ZCArray arr;
  Counted* a = make();
  Counted* b = make();
  arr.addObject(a);
  arr.addObject(b);
  arr.removeObjectAtIndex(0, false);
  EXPECT_EQ(1, a->retainCount());
  EXPECT_EQ(0, deaths);
  arr.removeObjectAtIndex(0, true);  // count 1 -> destroyed
  EXPECT_EQ(1, deaths);
  a->release();
  EXPECT_EQ(2, deaths);
}

TEST_F(ZCArrayTest, ReplaceAlwaysReleasesTheOldElement) {
  ZCArray arr;
  Counted* old = make(1);
  Counted* fresh = make(2);
  arr.addObject(old);
  arr.replaceObjectAtIndex(0, fresh, false);
  EXPECT_EQ(1, deaths);
  ASSERT_EQ(1u, arr.count());
  EXPECT_EQ(fresh, arr.objectAtIndex(0));
  EXPECT_EQ(1, fresh->retainCount());
}

TEST_F(ZCArrayTest, ReverseSwapsAroundTheMiddle) {
  ZCArray arr;
  Counted* e[5];
  for (int i = 0; i < 5; ++i) arr.addObject(e[i] = make(i));
  arr.reverseObjects();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e[4 - i], arr.objectAtIndex(i)) << i;
  arr.exchangeObject(e[0], e[4]);
  EXPECT_EQ(e[4], arr.objectAtIndex(4));
  arr.exchangeObject(e[0], nullptr);  // one absent: nothing
  EXPECT_EQ(e[0], arr.objectAtIndex(0));
}

TEST_F(ZCArrayTest, ObjectsAreFreedExactlyOnceWithTheArray) {
  ZCArray* arr = ZCArray::createWithCapacity(0);
  EXPECT_EQ(1u, arr->capacity());
  Counted* a = make();
  arr->addObject(a);
  arr->addObject(a);
  arr->insertObject(make(), 0);
  EXPECT_EQ(4u, arr->capacity());
  EXPECT_EQ(2, a->retainCount());
  EXPECT_EQ(a, arr->lastObject());
  EXPECT_EQ(1u, arr->indexOfObject(a));
  delete arr;
  EXPECT_EQ(2, deaths);
}

TEST_F(ZCArrayTest, CopyHoldsTheOneReferenceToEachCopy) {
  ZCArray arr;
  arr.addObject(make(7));
  arr.addObject(make(8));
  ZCArray* dup = ZCArray::createWithArray(&arr);
  ASSERT_EQ(2u, dup->count());
  EXPECT_NE(arr.objectAtIndex(0), dup->objectAtIndex(0));
  EXPECT_EQ(1, dup->objectAtIndex(0)->retainCount());
  EXPECT_TRUE(arr.isEqualToArray(dup));
  static_cast<Counted*>(dup->objectAtIndex(1))->value = 9;
  EXPECT_FALSE(arr.isEqualToArray(dup));
  delete dup;
  EXPECT_EQ(2, deaths);
}

TEST_F(ZCArrayTest, AppendingAnArrayToItselfDoublesItOnce) {
  ZCArray arr;
  Counted* a = make(1);
  Counted* b = make(2);
  arr.addObject(a);
  arr.addObject(b);
  arr.addObjectsFromArray(&arr);
  ASSERT_EQ(4u, arr.count());
  EXPECT_EQ(a, arr.objectAtIndex(2));
  EXPECT_EQ(b, arr.objectAtIndex(3));
  EXPECT_EQ(2, a->retainCount());
  arr.removeObjectsInArray(&arr);
  arr.removeAllObjects();
  EXPECT_EQ(2, deaths);
}

TEST_F(ZCArrayTest, ArraysOfDifferentLengthAreNotEqual) {
  ZCArray a;
  ZCArray b;
  a.addObject(make(1));
  a.addObject(make(2));
  b.addObject(make(1));
  EXPECT_FALSE(a.isEqualToArray(&b));
  EXPECT_FALSE(b.isEqualToArray(&a));
  EXPECT_FALSE(a.isEqualToArray(nullptr));
}

TEST_F(ZCArrayTest, InitWithArrayRetainsEachElement) {
  ZCArray src;
  Counted* a = make();
  src.addObject(a);
  ZCArray dst;
  dst.initWithArray(&src);
  EXPECT_EQ(2, a->retainCount());
  EXPECT_EQ(1u, dst.capacity());
  dst.initWithArray(&dst);  // re-initialising from itself keeps the element
  EXPECT_EQ(a, dst.objectAtIndex(0));
  EXPECT_EQ(2, a->retainCount());
}

TEST_F(ZCArrayTest, RandomObjectOfOneElementIsThatElement) {
  ZCArray arr;
  EXPECT_EQ(nullptr, arr.randomObject());
  Counted* a = make();
  arr.addObject(a);
  ZCArray::seedRandom(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a, arr.randomObject());
  arr.addObject(make());
  bool seen[2] = {false, false};
  for (int i = 0; i < 200; ++i) seen[arr.randomObject() == a ? 0 : 1] = true;
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(ZCArrayTest, BadIndexesAreReportedAndHarmless) {
  ReportRecorder rec;
  ZCArray arr;
  EXPECT_EQ(nullptr, arr.objectAtIndex(0));
  arr.removeLastObject();
  arr.removeObjectAtIndex(3);
  EXPECT_EQ(nullptr, ZCArray::createWithContentsOfFile("x.plist"));
  EXPECT_EQ((std::vector<std::string>{"ZCArray: index < data->num", "ZCArray: data->num",
                                      "ZCArray: index < data->num"}),
            rec.reports);
  ZCZone zone;
  EXPECT_EQ(nullptr, arr.copyWithZone(&zone));
  EXPECT_EQ("ZCArray: pZone == NULL", rec.reports.back());
}

class ZCSetTest : public ZCArrayTest {};

TEST_F(ZCSetTest, AddingTwiceRetainsTwiceButKeepsOnce) {
  ZCSet set;
  Counted* a = make();
  set.addObject(a);
  set.addObject(a);
  EXPECT_EQ(1, set.count());
  EXPECT_EQ(2, a->retainCount());
  set.removeObject(a);
  EXPECT_EQ(1, a->retainCount());
  EXPECT_FALSE(set.containsObject(a));
  set.removeObject(a);  // not a member: left alone
  EXPECT_EQ(1, a->retainCount());
  a->release();
  EXPECT_EQ(1, deaths);
}

TEST_F(ZCSetTest, CopyRetainsMembersAndIteratesByAddress) {
  ZCSet* set = new ZCSet();
  Counted* a = make();
  Counted* b = make();
  set->addObject(b);
  set->addObject(a);
  ZelObject* lowest = a < b ? static_cast<ZelObject*>(a) : b;
  EXPECT_EQ(lowest, set->anyObject());
  EXPECT_EQ(lowest, *set->begin());
  ZCSet* dup = static_cast<ZCSet*>(set->copy());
  EXPECT_EQ(2, a->retainCount());
  delete set;
  EXPECT_EQ(0, deaths);
  dup->removeAllObjects();
  EXPECT_EQ(2, deaths);
  EXPECT_EQ(nullptr, dup->anyObject());
  delete dup;
}

}  // namespace
