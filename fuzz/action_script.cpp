// Action scripts as an effect's text names them: the bytes are the script,
// parsed into a tree that then runs once on a component from start to end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/Fight/ActionMaker/CActionMaker.h"

using zelframe::CActionMaker;
using zelframe::Component;
using zelframe::ZCAction;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string script(reinterpret_cast<const char*>(data), size);
  ZCAction* a = CActionMaker::makeActionFromStr(script.c_str());
  // The stacks are the process's: a parse leaves nothing on them.
  if (!CActionMaker::m_Combins.empty() || !CActionMaker::m_Actions.empty()) __builtin_trap();
  if (!a) return 0;
  Component target;
  a->retain();
  a->startWithTarget(&target);
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) a->update(t);
  a->stop();
  a->release();
  return 0;
}
