// Base of every object an editor package holds: a component with an ordered
// list of sub-objects (one current), the editor's property values and
// user-defined ints, and the walk that loads and frees resources below it.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class zel_ifstream;
class PackIn;
class CResFile;

class CABase : public Component {
 public:
  CABase();
  ~CABase() override;

  void CopyFrom(ZelObject* source) override;
  void paint() override;

  // Reads the record; false when the bytes are malformed or cut short.
  // The base reads the common record (property values, user ints).
  virtual bool InputStream(zel_ifstream& stream, int format);
  virtual void HandleRes(bool free);
  virtual void HandleTextureRes(bool free);
  // Appends the image files HandleRes and HandleTextureRes reach below this
  // object (a file may come more than once).
  virtual void CollectImageFiles(std::vector<CResFile*>& out);
  virtual void FreeFileRes();
  virtual int GetActWidth();
  virtual int GetActHeight();
  virtual void SetSubIndex(int i);
  virtual int GetSubIndex();
  virtual void NextAction();

  int GetActionCount() const { return m_actionCount; }
  CABase* GetAction(int i);
  bool SetAction(CABase* action, int i);
  CABase* GetCurAction();
  int GetCurrentActionIndex() { return GetSubIndex(); }
  void InitBaseActionSize(int n);
  void FreeActionList();

  void SetGID(int id) { m_gid = id; }
  int GetGID() const { return m_gid; }
  void SetID(int id) { m_id = id; }
  int GetID() const { return m_id; }
  bool IsCopyed() const { return m_copied; }
  void SetCopyed(bool copied) { m_copied = copied; }

  int getUserDefinedInt(int i) const;
  void setUserDefinedInt(int i, int value);
  int getUserDefinedIntLength() const { return static_cast<int>(m_userInts.size()); }

  void SetAutoFocus(bool on) { m_autoFocus = on; }
  bool GetAutoFocus() const { return m_autoFocus; }
  orect GetRect();

  // Property slot i, 0 when unset.
  int propValue(int i);

  // The common record; `in` is positioned at it.
  bool readCommon(PackIn& in);

 protected:
  int m_actionCount = 0;
  std::vector<CABase*> m_actions;
  int m_gid = 0;
  int m_id = 0;
  int m_subIndex = 0;
  int m_repeat = 0;
  int m_repeatDone = 0;
  bool m_copied = false;
  std::vector<int> m_userInts;
  bool m_autoFocus = true;
};

}  // namespace zelframe
