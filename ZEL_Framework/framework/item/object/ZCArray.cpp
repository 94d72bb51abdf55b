#include "ZEL_Framework/framework/item/object/ZCArray.h"

#include <cstdlib>
#include <cstring>
#include <random>

#include "ZEL_Framework/framework/item/object/ZCAssert.h"

namespace zelframe {

_zcArray* zcArrayNew(unsigned int capacity) {
  if (capacity == 0) capacity = 1;
  _zcArray* arr = static_cast<_zcArray*>(std::malloc(sizeof(_zcArray)));
  arr->num = 0;
  arr->allocated = capacity;
  arr->arr = static_cast<ZelObject**>(std::calloc(capacity, sizeof(ZelObject*)));
  return arr;
}

void zcArrayFree(_zcArray*& arr) {
  if (!arr) return;
  zcArrayRemoveAllObjects(arr);
  std::free(arr->arr);
  std::free(arr);
  arr = nullptr;
}

void zcArrayDoubleCapacity(_zcArray* arr) {
  arr->allocated *= 2;
  arr->arr = static_cast<ZelObject**>(std::realloc(arr->arr, arr->allocated * sizeof(ZelObject*)));
}

void zcArrayEnsureExtraCapacity(_zcArray* arr, unsigned int extra) {
  while (arr->allocated < arr->num + extra) zcArrayDoubleCapacity(arr);
}

void zcArrayShrink(_zcArray* arr) {
  if (arr->allocated > arr->num && !(arr->num == 0 && arr->allocated == 1)) {
    arr->allocated = arr->num ? arr->num : 1;
    arr->arr = static_cast<ZelObject**>(std::realloc(arr->arr, arr->allocated * sizeof(ZelObject*)));
  }
}

unsigned int zcArrayGetIndexOfObject(_zcArray* arr, ZelObject* object) {
  for (unsigned int i = 0; i < arr->num; ++i)
    if (arr->arr[i] == object) return i;
  return ZC_INVALID_INDEX;
}

bool zcArrayContainsObject(_zcArray* arr, ZelObject* object) {
  return zcArrayGetIndexOfObject(arr, object) != ZC_INVALID_INDEX;
}

void zcArrayAppendObject(_zcArray* arr, ZelObject* object) {
  if (object) object->retain();
  arr->arr[arr->num++] = object;
}

void zcArrayAppendObjectWithResize(_zcArray* arr, ZelObject* object) {
  zcArrayEnsureExtraCapacity(arr, 1);
  zcArrayAppendObject(arr, object);
}

void zcArrayAppendArray(_zcArray* arr, _zcArray* plusArr) {
  // Counted first: appending an array to itself must not chase its own tail.
  unsigned int n = plusArr->num;
  for (unsigned int i = 0; i < n; ++i) zcArrayAppendObject(arr, plusArr->arr[i]);
}

void zcArrayAppendArrayWithResize(_zcArray* arr, _zcArray* plusArr) {
  zcArrayEnsureExtraCapacity(arr, plusArr->num);
  zcArrayAppendArray(arr, plusArr);
}

void zcArrayInsertObjectAtIndex(_zcArray* arr, ZelObject* object, unsigned int index) {
  zcArrayEnsureExtraCapacity(arr, 1);
  unsigned int remaining = arr->num - index;
  if (remaining > 0) std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(ZelObject*) * remaining);
  if (object) object->retain();
  arr->arr[index] = object;
  arr->num++;
}

void zcArraySwapObjectsAtIndexes(_zcArray* arr, unsigned int index1, unsigned int index2) {
  ZelObject* tmp = arr->arr[index1];
  arr->arr[index1] = arr->arr[index2];
  arr->arr[index2] = tmp;
}

void zcArrayRemoveAllObjects(_zcArray* arr) {
  while (arr->num > 0) {
    ZelObject* obj = arr->arr[--arr->num];
    arr->arr[arr->num] = nullptr;
    if (obj) obj->release();
  }
}

void zcArrayRemoveObjectAtIndex(_zcArray* arr, unsigned int index, bool releaseObj) {
  ZelObject* obj = arr->arr[index];
  arr->num--;
  unsigned int remaining = arr->num - index;
  if (remaining > 0) std::memmove(&arr->arr[index], &arr->arr[index + 1], remaining * sizeof(ZelObject*));
  arr->arr[arr->num] = nullptr;
  // Released after the slot is gone, so a destructor reaching back finds
  // the array consistent.
  if (releaseObj && obj) obj->release();
}

void zcArrayFastRemoveObjectAtIndex(_zcArray* arr, unsigned int index) {
  ZelObject* obj = arr->arr[index];
  unsigned int last = --arr->num;
  arr->arr[index] = arr->arr[last];
  arr->arr[last] = nullptr;
  if (obj) obj->release();
}

void zcArrayFastRemoveObject(_zcArray* arr, ZelObject* object) {
  unsigned int index = zcArrayGetIndexOfObject(arr, object);
  if (index != ZC_INVALID_INDEX) zcArrayFastRemoveObjectAtIndex(arr, index);
}

void zcArrayRemoveObject(_zcArray* arr, ZelObject* object, bool releaseObj) {
  unsigned int index = zcArrayGetIndexOfObject(arr, object);
  if (index != ZC_INVALID_INDEX) zcArrayRemoveObjectAtIndex(arr, index, releaseObj);
}

void zcArrayRemoveArray(_zcArray* arr, _zcArray* minusArr) {
  for (unsigned int i = 0; i < minusArr->num; ++i) zcArrayRemoveObject(arr, minusArr->arr[i]);
}

// ---- ZCArray

namespace {
std::minstd_rand& randomEngine() {
  static std::minstd_rand engine(1u);
  return engine;
}
}  // namespace

void ZCArray::seedRandom(unsigned int seed) { randomEngine().seed(seed ? seed : 1u); }

ZCArray::ZCArray() : data(nullptr) { init(); }

ZCArray::ZCArray(unsigned int capacity) : data(nullptr) { initWithCapacity(capacity); }

ZCArray::~ZCArray() { zcArrayFree(data); }

ZCArray* ZCArray::create() { return new ZCArray(); }

ZCArray* ZCArray::createWithCapacity(unsigned int capacity) { return new ZCArray(capacity); }

ZCArray* ZCArray::createWithObject(ZelObject* object) {
  ZCArray* array = new ZCArray();
  array->initWithObject(object);
  return array;
}

ZCArray* ZCArray::createWithArray(ZCArray* otherArray) {
  if (!otherArray) return create();
  return static_cast<ZCArray*>(otherArray->copy());
}

ZCArray* ZCArray::createWithContentsOfFile(const char*) { return nullptr; }

ZCArray* ZCArray::createWithContentsOfFileThreadSafe(const char*) { return nullptr; }

bool ZCArray::init() { return initWithCapacity(1); }

bool ZCArray::initWithCapacity(unsigned int capacity) {
  zcArrayFree(data);
  data = zcArrayNew(capacity);
  return true;
}

bool ZCArray::initWithObject(ZelObject* object) {
  initWithCapacity(1);
  addObject(object);
  return true;
}

bool ZCArray::initWithArray(ZCArray* otherArray) {
  unsigned int n = otherArray ? otherArray->count() : 0;
  // The other array may be this one: take its elements before freeing.
  _zcArray* fresh = zcArrayNew(n);
  if (otherArray) zcArrayAppendArray(fresh, otherArray->data);
  zcArrayFree(data);
  data = fresh;
  return true;
}

unsigned int ZCArray::count() const { return data->num; }

unsigned int ZCArray::capacity() const { return data->allocated; }

unsigned int ZCArray::indexOfObject(ZelObject* object) const { return zcArrayGetIndexOfObject(data, object); }

ZelObject* ZCArray::objectAtIndex(unsigned int index) {
  if (!ZC_ASSERT("ZCArray", index < data->num, "index < data->num")) return nullptr;
  return data->arr[index];
}

ZelObject* ZCArray::lastObject() { return data->num > 0 ? data->arr[data->num - 1] : nullptr; }

ZelObject* ZCArray::randomObject() {
  if (data->num == 0) return nullptr;
  // minstd draws lie in [1, 2^31 - 2], so r stays below 1.
  float r = static_cast<float>(randomEngine()()) * (1.0f / 2147483648.0f);
  if (r == 1.0f) r = 0.0f;
  unsigned int index = static_cast<unsigned int>(r * data->num);
  if (index >= data->num) index = data->num - 1;
  return data->arr[index];
}

bool ZCArray::containsObject(ZelObject* object) const { return zcArrayContainsObject(data, object); }

bool ZCArray::isEqualToArray(ZCArray* otherArray) {
  // Arrays of different lengths are never equal.
  if (!otherArray || otherArray->count() != count()) return false;
  for (unsigned int i = 0; i < data->num; ++i) {
    ZelObject* mine = data->arr[i];
    ZelObject* theirs = otherArray->data->arr[i];
    if (mine ? !mine->isEqual(theirs) : theirs != nullptr) return false;
  }
  return true;
}

void ZCArray::addObject(ZelObject* object) { zcArrayAppendObjectWithResize(data, object); }

void ZCArray::addObjectsFromArray(ZCArray* otherArray) {
  if (otherArray) zcArrayAppendArrayWithResize(data, otherArray->data);
}

void ZCArray::insertObject(ZelObject* object, unsigned int index) {
  if (!ZC_ASSERT("ZCArray", index <= data->num, "index <= data->num")) return;
  zcArrayInsertObjectAtIndex(data, object, index);
}

void ZCArray::removeLastObject(bool releaseObj) {
  if (!ZC_ASSERT("ZCArray", data->num > 0, "data->num")) return;
  zcArrayRemoveObjectAtIndex(data, data->num - 1, releaseObj);
}

void ZCArray::removeObject(ZelObject* object, bool releaseObj) {
  zcArrayRemoveObject(data, object, releaseObj);
}

void ZCArray::removeObjectAtIndex(unsigned int index, bool releaseObj) {
  if (!ZC_ASSERT("ZCArray", index < data->num, "index < data->num")) return;
  zcArrayRemoveObjectAtIndex(data, index, releaseObj);
}

void ZCArray::removeObjectsInArray(ZCArray* otherArray) {
  if (otherArray) zcArrayRemoveArray(data, otherArray->data);
}

void ZCArray::removeAllObjects() { zcArrayRemoveAllObjects(data); }

void ZCArray::fastRemoveObject(ZelObject* object) { zcArrayFastRemoveObject(data, object); }

void ZCArray::fastRemoveObjectAtIndex(unsigned int index) {
  if (!ZC_ASSERT("ZCArray", index < data->num, "index < data->num")) return;
  zcArrayFastRemoveObjectAtIndex(data, index);
}

void ZCArray::exchangeObject(ZelObject* object1, ZelObject* object2) {
  unsigned int index1 = zcArrayGetIndexOfObject(data, object1);
  if (index1 == ZC_INVALID_INDEX) return;
  unsigned int index2 = zcArrayGetIndexOfObject(data, object2);
  if (index2 == ZC_INVALID_INDEX) return;
  zcArraySwapObjectsAtIndexes(data, index1, index2);
}

void ZCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
  if (!ZC_ASSERT("ZCArray", index1 < data->num && index2 < data->num, "index < data->num")) return;
  zcArraySwapObjectsAtIndexes(data, index1, index2);
}

void ZCArray::replaceObjectAtIndex(unsigned int index, ZelObject* object, bool) {
  if (!ZC_ASSERT("ZCArray", index < data->num, "index < data->num")) return;
  zcArrayInsertObjectAtIndex(data, object, index);
  zcArrayRemoveObjectAtIndex(data, index + 1, true);
}

void ZCArray::reverseObjects() {
  if (data->num < 2) return;
  unsigned int half = data->num / 2;
  for (unsigned int i = 0; i < half; ++i) zcArraySwapObjectsAtIndexes(data, i, data->num - 1 - i);
}

void ZCArray::reduceMemoryFootprint() { zcArrayShrink(data); }

ZelObject* ZCArray::copyWithZone(ZCZone* zone) {
  if (!ZC_ASSERT("ZCArray", zone == nullptr, "pZone == NULL")) return nullptr;
  ZCArray* result = new ZCArray(data->num ? data->num : 1);
  for (unsigned int i = 0; i < data->num; ++i) {
    ZelObject* element = data->arr[i];
    if (!element) break;
    ZelObject* dup = element->copy();
    if (!dup) continue;  // classes without a copy cannot be duplicated
    // Copies start with no holder, so the array's retain is the one reference
    // (an uncounted copy is counted from here, or nothing would free it).
    if (!dup->isManaged()) dup->setManaged(true);
    result->addObject(dup);
  }
  return result;
}

}  // namespace zelframe
