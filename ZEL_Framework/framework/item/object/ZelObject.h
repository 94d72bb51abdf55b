// Root of every engine object: a process-unique id, the script layer's
// reference, an opt-in reference count and two ownership lists.
#pragma once
#include <vector>

namespace zelframe {

class ZelObject;

// The object a copyWithZone call copies into.
class ZCZone {
 public:
  explicit ZCZone(ZelObject* copyInto = nullptr) : m_pCopyObject(copyInto) {}
  ZelObject* m_pCopyObject;
};

class ZelObject {
 public:
  ZelObject();
  virtual ~ZelObject();

  virtual void CopyFrom(ZelObject* src);
  virtual bool isEqual(const ZelObject* other);
  virtual ZelObject* copy();
  virtual ZelObject* copyWithZone(ZCZone* zone);
  // Counting only happens while the object is managed.
  virtual int release();
  virtual int retain();
  virtual void update(float dt);
  // Deleted outright when this object dies.
  virtual void addToRecycleList(ZelObject* child);
  // Adopted: managed, retained once, released when this object dies.
  virtual void addToReleaseList(ZelObject* child);

  unsigned int getObjectID() const { return m_uID; }
  int getScriptRef() const { return m_nScriptRef; }
  void setScriptRef(int ref) { m_nScriptRef = ref; }
  int retainCount() const { return m_nReference; }
  bool isManaged() const { return m_bManaged; }
  // In an owner's recycle list: that owner deletes it.
  bool isRecycled() const { return m_bRecycled; }
  // An uncounted object still notes retains (a container holding it)
  // without showing them in its count: a script that lets go of it while
  // held leaves it to the last release.
  bool isHeldUncounted() const { return m_nHolds > 0; }
  void leaveToHolders() { m_bReleasedToHolders = true; }
  void setManaged(bool managed) { m_bManaged = managed; }

  // Told first of every object's destruction, on the thread that destroys
  // it (the script host forgets what scripts still hold of the object).
  typedef void (*DestroyHook)(ZelObject* object);
  static void setDestroyHook(DestroyHook hook);
  // Its destruction has begun: a component's destructor marks it before it
  // tells the scripts, and the script host before its delete runs the
  // first destructor. Once only, the ending hook is told (the script host
  // makes every box of the object read as ended: a script told of the
  // destruction can neither use nor delete it).
  void markEnding();
  bool isEnding() const { return m_bEnding; }
  static void setEndingHook(DestroyHook hook);

  // Marks `object` (null: none) as in one of its own calls for the guard's
  // scope: a call that may run a script (a bridge running a handler for
  // it, a component passing an event down its tree). The call goes on with
  // the object after the script returns, so a script's delete of it
  // meanwhile is left to the frame's deferred deletion. Kept beside the
  // object: a guard never writes into an object that died in its call.
  class InCall {
   public:
    explicit InCall(const ZelObject* object);
    ~InCall();
    InCall(const InCall&) = delete;
    InCall& operator=(const InCall&) = delete;

   private:
    const ZelObject* m_object;
  };
  bool isInCall() const;
  // Whether any object is in one of its own calls on this thread.
  static bool callsUnderWay();

 protected:
  unsigned int m_uID;
  int m_nScriptRef;
  int m_nReference;
  bool m_bManaged;
  bool m_bRecycled = false;
  int m_nHolds = 0;
  bool m_bReleasedToHolders = false;
  bool m_bEnding = false;
  std::vector<ZelObject*> m_recycleList;
  std::vector<ZelObject*> m_releaseList;

 private:
  ZelObject(const ZelObject&) = delete;
  ZelObject& operator=(const ZelObject&) = delete;
};

// Member function called by the scheduler with the elapsed time.
typedef void (ZelObject::*SEL_SCHEDULE)(float);
#define schedule_selector(_SELECTOR) (static_cast<zelframe::SEL_SCHEDULE>(&_SELECTOR))

}  // namespace zelframe
