// Retaining object arrays: the plain record `_zcArray` with its free
// functions (used by the action manager and the scheduler) and the object
// `ZCArray` built on it. Insertion retains, removal releases; retain and
// release only count on managed objects.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

// Allocated with malloc; the first `num` slots are in use.
struct _zcArray {
  unsigned int num;
  unsigned int allocated;
  ZelObject** arr;
};

const unsigned int ZC_INVALID_INDEX = 0xFFFFFFFFu;

_zcArray* zcArrayNew(unsigned int capacity);
void zcArrayFree(_zcArray*& arr);
void zcArrayDoubleCapacity(_zcArray* arr);
void zcArrayEnsureExtraCapacity(_zcArray* arr, unsigned int extra);
void zcArrayShrink(_zcArray* arr);
unsigned int zcArrayGetIndexOfObject(_zcArray* arr, ZelObject* object);
bool zcArrayContainsObject(_zcArray* arr, ZelObject* object);
// The caller has made room.
void zcArrayAppendObject(_zcArray* arr, ZelObject* object);
void zcArrayAppendObjectWithResize(_zcArray* arr, ZelObject* object);
void zcArrayAppendArray(_zcArray* arr, _zcArray* plusArr);
void zcArrayAppendArrayWithResize(_zcArray* arr, _zcArray* plusArr);
void zcArrayInsertObjectAtIndex(_zcArray* arr, ZelObject* object, unsigned int index);
void zcArraySwapObjectsAtIndexes(_zcArray* arr, unsigned int index1, unsigned int index2);
void zcArrayRemoveAllObjects(_zcArray* arr);
void zcArrayRemoveObjectAtIndex(_zcArray* arr, unsigned int index, bool releaseObj = true);
void zcArrayFastRemoveObjectAtIndex(_zcArray* arr, unsigned int index);
void zcArrayFastRemoveObject(_zcArray* arr, ZelObject* object);
void zcArrayRemoveObject(_zcArray* arr, ZelObject* object, bool releaseObj = true);
void zcArrayRemoveArray(_zcArray* arr, _zcArray* minusArr);

class ZCArray : public ZelObject {
 public:
  ZCArray();
  explicit ZCArray(unsigned int capacity);
  ~ZCArray() override;

  static ZCArray* create();
  static ZCArray* createWithCapacity(unsigned int capacity);
  static ZCArray* createWithObject(ZelObject* object);
  static ZCArray* createWithArray(ZCArray* otherArray);
  // Arrays are never read from files here.
  static ZCArray* createWithContentsOfFile(const char* fileName);
  static ZCArray* createWithContentsOfFileThreadSafe(const char* fileName);

  bool init();
  bool initWithCapacity(unsigned int capacity);
  bool initWithObject(ZelObject* object);
  bool initWithArray(ZCArray* otherArray);

  unsigned int count() const;
  unsigned int capacity() const;
  unsigned int indexOfObject(ZelObject* object) const;
  // Null (with a report) for an index at or beyond the count.
  ZelObject* objectAtIndex(unsigned int index);
  ZelObject* lastObject();
  ZelObject* randomObject();
  bool containsObject(ZelObject* object) const;
  bool isEqualToArray(ZCArray* otherArray);

  void addObject(ZelObject* object);
  void addObjectsFromArray(ZCArray* otherArray);
  void insertObject(ZelObject* object, unsigned int index);

  void removeLastObject(bool releaseObj = true);
  void removeObject(ZelObject* object, bool releaseObj = true);
  void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
  void removeObjectsInArray(ZCArray* otherArray);
  void removeAllObjects();
  void fastRemoveObject(ZelObject* object);
  void fastRemoveObjectAtIndex(unsigned int index);

  void exchangeObject(ZelObject* object1, ZelObject* object2);
  void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
  // The replaced element is always released.
  void replaceObjectAtIndex(unsigned int index, ZelObject* object, bool releaseObject = true);
  void reverseObjects();
  void reduceMemoryFootprint();

  ZelObject* copyWithZone(ZCZone* zone) override;

  // Seeds the draws of randomObject (tests).
  static void seedRandom(unsigned int seed);

  _zcArray* data;
};

}  // namespace zelframe
