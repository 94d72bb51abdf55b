// Retaining set of objects, ordered by address.
#pragma once
#include <set>

#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

class ZCSet : public ZelObject {
 public:
  typedef std::set<ZelObject*>::iterator iterator;

  ZCSet();
  ZCSet(const ZCSet& other);
  ~ZCSet() override;

  ZelObject* copy() override;
  ZCSet* mutableCopy();
  void update(float) override {}

  int count() const;
  bool containsObject(ZelObject* object) const;
  iterator begin();
  iterator end();
  // First non-null member in address order; null when empty.
  ZelObject* anyObject();

  // Retains even when already a member (kept once).
  void addObject(ZelObject* object);
  // Releases only members.
  void removeObject(ZelObject* object);
  void removeAllObjects();

 private:
  std::set<ZelObject*> m_set;
};

}  // namespace zelframe
