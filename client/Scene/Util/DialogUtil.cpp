#include "client/Scene/Util/DialogUtil.h"

#include <string>
#include <typeinfo>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/Toast.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/util/MemberCall.h"

namespace zelframe {

const char* const kQuitQuestionText = "霸业尚未完成，主公确认退出？";

namespace {

// Map scenes and text items of the layouts.
const int kConfirmScene = 0;
const int kConfirmTextItem = 18;
const int kYesNoScene = 1;
const int kYesNoTextItem = 9;
const int kReconnectScene = 9;
const int kReconnectTextItem = 9;
const int kQuitScene = 11;
const int kQuitTipItem = 3;
const int kQuitQuestionItem = 0;
const int kQuitTipTable = 1;
const int kQuitTipColumn = 1;
const int kQuitTipFont = 20;
const unsigned kQuitTipColour = 0xFF659F92u;
const int kQuitQuestionFont = 22;
const unsigned kQuitQuestionColour = 0xFFF39939u;
const int kAlignCenter = 1;

// Sprite ids of the buttons.
const int kSpriteYes = 0;
const int kSpriteNo = 1;
const int kSpriteClose = 2;

std::function<int()>& lordLevelSource() {
  static std::function<int()> f;
  return f;
}
std::function<void()>& exitRequest() {
  static std::function<void()> f;
  return f;
}
std::function<void()>& logoutSender() {
  static std::function<void()> f;
  return f;
}

// The pressed sprite's id, or -1 when the sender is no sprite of exactly
// that class.
int spriteId(Component* sender) {
  if (!sender || typeid(*sender) != typeid(CSprite)) return -1;
  return static_cast<CSprite*>(sender)->GetID();
}

// The dialog to close, when it is exactly a studio dialog.
StudioDialog* closable(Component* dialog) {
  if (!dialog || typeid(*dialog) != typeid(StudioDialog)) return nullptr;
  return static_cast<StudioDialog*>(dialog);
}

std::string resPath() {
  SystemManager* sys = SystemManager::getSystemInstance();
  return sys ? sys->getResPath() : std::string();
}

// Lays the text into the item's rectangle; a layout without the item still
// gets its text, over the whole dialog.
void layText(StudioDialog* d, const char* text, int item, bool rich) {
  CABase* b = d->getBaseInLayout(0, item);
  orect r = b ? orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight())
              : orect(0, 0, d->getWidth(), d->getHeight());
  d->setTextDialog(text, r, rich);
}

void centreOn(Component* d, Component* parent) {
  if (!parent) return;
  d->setPosition((parent->getWidth() - d->getWidth()) / 2, (parent->getHeight() - d->getHeight()) / 2);
}

StudioDialog* newDialog(int scene) {
  // The dialog holds the project's only reference: it dies with the dialog.
  StudioDialog* d = new StudioDialog(new CProject(resPath() + kCommonScenePackage, 0), scene);
  d->setFontSize(kDialogFontSize);
  return d;
}

// A press of the dialog's yes or no button (or its close button, where that
// counts) on a studio dialog; what follows is the listener's own.
class ButtonListener : public Component {
 public:
  explicit ButtonListener(bool withClose = false) : m_withClose(withClose) {}
  bool itemAction(Component* sender, Component* dialog) final {
    if (Component::itemAction(sender, dialog)) return true;
    int id = spriteId(sender);
    if (id != kSpriteYes && id != kSpriteNo && !(m_withClose && id == kSpriteClose)) return false;
    StudioDialog* d = closable(dialog);
    if (!d) return false;
    pressed(id, sender, dialog, d);
    return true;
  }

 protected:
  virtual void pressed(int id, Component* sender, Component* dialog, StudioDialog* d) = 0;

 private:
  bool m_withClose;
};

class ComfirmDialogListener : public ButtonListener {
 public:
  ComfirmDialogListener(ZelNode* target, SEL_DialogCallback callback)
      : m_target(target), m_callback(callback) {}

 protected:
  void pressed(int, Component* sender, Component* dialog, StudioDialog* d) override {
    if (m_target && m_callback) callMember(m_target, m_callback, sender, dialog);
    d->dispose();
  }

 private:
  ZelNode* m_target;
  SEL_DialogCallback m_callback;
};

class ComfirmDialogCloseAuto : public ButtonListener {
 protected:
  void pressed(int, Component*, Component*, StudioDialog* d) override { d->dispose(); }
};

class YesNoListener : public ButtonListener {
 public:
  YesNoListener(ZelNode* target, SEL_DialogCallback callback, bool notifyOnCancel)
      : ButtonListener(true), m_target(target), m_callback(callback), m_notifyOnCancel(notifyOnCancel) {}

 protected:
  void pressed(int id, Component* sender, Component* dialog, StudioDialog* d) override {
    d->dispose();
    bool call = id == kSpriteYes || m_notifyOnCancel;
    if (call && m_target && m_callback) callMember(m_target, m_callback, sender, dialog);
  }

 private:
  ZelNode* m_target;
  SEL_DialogCallback m_callback;
  bool m_notifyOnCancel;
};

class RetryDialogListener : public ButtonListener {
 public:
  RetryDialogListener(ZelNode* target, SEL_DialogCallback callback)
      : m_target(target), m_callback(callback) {}

 protected:
  void pressed(int id, Component* sender, Component* dialog, StudioDialog* d) override {
    d->dispose();
    if (id == kSpriteYes) {
      if (m_target && m_callback) callMember(m_target, m_callback, sender, dialog);
    } else {
      DialogUtil::requestExit();
    }
  }

 private:
  ZelNode* m_target;
  SEL_DialogCallback m_callback;
};

}  // namespace

namespace DialogUtil {

StudioDialog* showComfirmDialog(const char* text, Component* parent, Component* listener) {
  StudioDialog* d = newDialog(kConfirmScene);
  layText(d, text, kConfirmTextItem, false);
  centreOn(d, parent);
  d->setActionListener(listener);
  d->show(parent);
  return d;
}

StudioDialog* showComfirmDialog(const char* text, Component* parent, ZelNode* target,
                                SEL_DialogCallback callback) {
  StudioDialog* d = showComfirmDialog(text, parent, static_cast<Component*>(nullptr));
  d->setCloseAuto(false);
  Component* l = new ComfirmDialogListener(target, callback);
  d->setActionListener(l);
  d->addToRecycleList(l);
  return d;
}

StudioDialog* showComfirmDialog(const char* text, ZelNode* target, SEL_DialogCallback callback) {
  return showComfirmDialog(text, SystemManager::getSystemInstance(), target, callback);
}

StudioDialog* showComfirmDialogCloseAuto(const char* text, Component* parent) {
  StudioDialog* d = showComfirmDialog(text, parent, static_cast<Component*>(nullptr));
  d->setCloseAuto(true);
  d->setModuleDialog(false);
  Component* l = new ComfirmDialogCloseAuto();
  d->setActionListener(l);
  d->addToRecycleList(l);
  return d;
}

StudioDialog* showComfirmDialogCloseAuto(const char* text) {
  return showComfirmDialogCloseAuto(text, SystemManager::getRoot());
}

StudioDialog* showYesAndNoDialog(const char* text, Component* parent, Component* listener, bool textFlag,
                                 int showPriority) {
  StudioDialog* d = newDialog(kYesNoScene);
  layText(d, text, kYesNoTextItem, textFlag);
  centreOn(d, parent);
  d->setActionListener(listener);
  d->setShowPriority(showPriority);
  d->show(parent);
  return d;
}

StudioDialog* showYesAndNoDialog(const char* text, ZelNode* target, Component* parent,
                                 SEL_DialogCallback callback, bool notifyOnCancel, bool textFlag,
                                 int showPriority) {
  Component* l = new YesNoListener(target, callback, notifyOnCancel);
  StudioDialog* d = showYesAndNoDialog(text, parent, l, textFlag, showPriority);
  d->addToRecycleList(l);
  d->setCloseOnBackKey(true);
  return d;
}

StudioDialog* showYesAndNoDialog(const char* text, Component* owner, SEL_DialogCallback callback,
                                 bool notifyOnCancel, bool textFlag) {
  return showYesAndNoDialog(text, owner, owner, callback, notifyOnCancel, textFlag, 0);
}

StudioDialog* showReconnectionDialog(const char* text, ZelNode* target, SEL_DialogCallback callback, bool) {
  Component* l = new RetryDialogListener(target, callback);
  StudioDialog* d = newDialog(kReconnectScene);
  layText(d, text, kReconnectTextItem, false);
  SystemManager* sys = SystemManager::getSystemInstance();
  centreOn(d, sys);
  d->setActionListener(l);
  d->show(sys);
  d->addToRecycleList(l);
  return d;
}

int pressedButtonId(ZelNode* sender) { return spriteId(dynamic_cast<Component*>(sender)); }

void setExitRequest(std::function<void()> request) { exitRequest() = std::move(request); }

void requestExit() {
  if (exitRequest())
    exitRequest()();
  else
    zelExit();
}

int payTipsScene(_TIPS_TYPE type) {
  switch (type) {
    case 1: return 7;
    case 2: return 6;
    case 3: return kConfirmScene;
    default: return 8;
  }
}

int payTipsTextItem(_TIPS_TYPE type) { return type == 3 ? kConfirmTextItem : 9; }

StudioDialog* showPayTipsDialog(const char* text, CProject* project, Component* parent, Component* listener,
                                _TIPS_TYPE type) {
  PayStudioDialog* d = new PayStudioDialog();
  d->setProject(project);
  d->loadMapScene(payTipsScene(type));
  d->setFontSize(kDialogFontSize);
  layText(d, text, payTipsTextItem(type), false);
  centreOn(d, parent);
  d->setCloseAuto(true);
  d->setCloseOnBackKey(true);
  d->setModuleDialog(false);
  d->setActionListener(listener);
  d->show(parent);
  return d;
}

}  // namespace DialogUtil

void QuitDialog::setLordLevelSource(std::function<int()> source) { lordLevelSource() = std::move(source); }
void QuitDialog::setLogoutSender(std::function<void()> sender) { logoutSender() = std::move(sender); }

QuitDialog::QuitDialog() : m_held(kCommonScenePackage) {
  setProject(m_held.project());
  loadMapScene(kQuitScene);
  std::string tip;
  if (lordLevelSource()) {
    TableDataSearcher::searchValue(getProject(), kQuitTipTable, lordLevelSource()() - 1, kQuitTipColumn,
                                   DTYPE_STRING, tip);
  }
  if (!tip.empty()) {
    m_tip = new StringItem(false);
    append(m_tip);
    if (CABase* item = getBaseInLayout(0, kQuitTipItem)) {
      m_tip->setSize(item->getWidth(), item->getHeight());
      m_tip->setPosition(item->getX(), item->getY());
    }
    m_tip->setFontHeight(kQuitTipFont);
    m_tip->setFrontColor(static_cast<int>(kQuitTipColour));
    m_tip->setString(tip.c_str());
  }
  m_question = new StringItem(false);
  append(m_question);
  CABase* q = getBaseInLayout(0, kQuitQuestionItem);
  if (q) m_question->setSize(q->getWidth(), q->getHeight());
  m_question->setFontHeight(kQuitQuestionFont);
  m_question->setFrontColor(static_cast<int>(kQuitQuestionColour));
  m_question->setAlign(kAlignCenter);
  // Engine text is GBK; the literal is UTF-8 source.
  m_question->setString(ZAduzev::G_CodeConverter::toGbk(kQuitQuestionText).c_str());
  if (q) {
    m_question->setPosition(q->getX() + (q->getWidth() - m_question->getWidth()) / 2,
                            q->getY() + (q->getHeight() - m_question->getHeight()) / 2);
  }
  SystemManager* sys = SystemManager::getSystemInstance();
  centreOn(this, sys);
  setCloseOnBackKey(true);
  setModuleDialog(false);
}

QuitDialog::~QuitDialog() {
  for (StringItem** s : {&m_tip, &m_question}) {
    if (*s) {
      remove(*s);
      delete *s;
      *s = nullptr;
    }
  }
}

bool QuitDialog::itemAction(Component* sender, Component* dialog) {
  if (StudioDialog::itemAction(sender, dialog)) return true;
  int id = spriteId(sender);
  if (id == kSpriteNo) {
    dispose();
    return true;
  }
  if (id == kSpriteYes) {
    sendLogout();
    dispose();
    DialogUtil::requestExit();
    return true;
  }
  return false;
}

void QuitDialog::sendLogout() {
  if (logoutSender()) logoutSender()();
}

}  // namespace zelframe
