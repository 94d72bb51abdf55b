#include "ZEL_Application/main/linux/TestSceneRoot.h"

#include "base/util/zelLog.h"
#include "client/AppEntry/PlaceholderScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

TestSceneRoot::TestSceneRoot() {
  auto add = [this](const char* utf8, int x, int y, unsigned colour, unsigned size) {
    Line l{ZAduzev::G_CodeConverter::toGbk(utf8), x, y, colour, size, nullptr};
    m_lines.push_back(std::move(l));
  };
  add("主公", -1, 120, 0xFFFFD700u, 96);
  add("欢迎来到 Varnok 的世界，请选择你的阵营。", -1, 260, 0xFFFFFFFFu, 30);
  add("昵称", 40, 342, 0xFFFFFFFFu, 30);
  add("密码", 40, 848, 0xFFFFFFFFu, 30);
  add("点击屏幕任意位置", -1, 900, 0xFFA0C8FFu, 28);
}

TestSceneRoot::~TestSceneRoot() {
  for (Box& b : m_boxes) {
    if (b.id.empty()) continue;
    zelRemoveOnTextChangedCallback(b.id);
    removeView(b.id);
  }
}

// Called again on every size change: the boxes follow the new zoom.
void TestSceneRoot::onInit() {
  for (Box& b : m_boxes) {
    if (b.id.empty()) {
      b.id = createEditText(b.x, b.y, b.w, b.h, b.h * 9 / 10, int(0xFF000000u), true, true, std::string(),
                            b.password, KEYBOARD_DEFAULT, ALIGN_LEFT, std::string());
      zelSetOnTextChangedCallback(b.id, &TestSceneRoot::onText, &b);
    } else {
      setViewPosition(b.id, b.x, b.y);
      setViewWidth(b.id, b.w);
      setViewHeight(b.id, b.h);
    }
  }
}

void TestSceneRoot::onText(std::string newText, std::string oldText, void* user) {
  const Box& b = *static_cast<const Box*>(user);
  if (b.password) {
    log("scene", "%s now %zu bytes, was %zu", b.name, newText.size(), oldText.size());
  } else {
    log("scene", "%s \"%s\" was \"%s\"", b.name, ZAduzev::G_CodeConverter::toUtf8(newText).c_str(),
        ZAduzev::G_CodeConverter::toUtf8(oldText).c_str());
  }
}

void TestSceneRoot::onPause() { log("scene", "paused"); }
void TestSceneRoot::onResume() { log("scene", "resumed"); }

void TestSceneRoot::handle(float) { ++m_frames; }

void TestSceneRoot::drawLine(Line& line) {
  if (!line.texture) {
    line.texture.reset(new GLTextTexture);
    // Centred across the view.
    const int x = line.x >= 0 ? line.x : (m_w - getCharWidth(line.gbk.c_str(), line.size)) / 2;
    ::drawText(*line.texture, line.gbk.c_str(), x, line.y, line.colour, line.size, 0, 0, 0.0f);
  }
  if (line.texture->getGLTextureID() != 0)
    drawBitmap(int(line.texture->getGLTextureID()), line.texture->getGLVertexBuffer(),
               line.texture->getGLTexCoordBuffer());
}

void TestSceneRoot::draw() {
  fillRect(0, 0, m_w, m_h, 0xFF1B2A49u, 0);
  fillRect(40, 400, 260, 180, 0xFFC0392Bu, 0);
  fillRect(340, 400, 260, 180, 0xFF27AE60u, 0);
  fillRect(40, 620, 560, 200, 0xFF2980B9u, 0);
  fillRect(190, 480, 260, 260, 0x80F1C40Fu, 0);  // half-transparent over the others
  drawRect(20, 20, m_w - 40, m_h - 40, 0xFFFFFFFFu, 0);
  // The boxes are drawn by the host over the frame; the scene lays their ground.
  for (const Box& b : m_boxes) {
    fillRect(b.x, b.y, b.w, b.h, 0xFFFFFFFFu, 0);
    drawRect(b.x - 2, b.y - 2, b.w + 4, b.h + 4, 0xFFFFD700u, 0);
  }
  for (Line& l : m_lines) drawLine(l);
  if (m_touchX >= 0)
    fillRect(m_touchX - 12, m_touchY - 12, 24, 24, m_touching ? 0xFFFFFFFFu : 0xFF808080u, 0);
}

bool TestSceneRoot::keyPressed(int key) {
  if (key == KEY_BACK) {  // back leaves the test scene
    zelExit();
    return true;
  }
  log("scene", "key %d", key);
  return false;
}

bool TestSceneRoot::keyReleased(int key) {
  log("scene", "key up %d", key);
  return false;
}

bool TestSceneRoot::touchEventDown(int x, int y) {
  m_touchX = x;
  m_touchY = y;
  m_touching = true;
  return true;
}

bool TestSceneRoot::touchEventMoved(int x, int y) {
  m_touchX = x;
  m_touchY = y;
  return true;
}

bool TestSceneRoot::touchEventUp(int x, int y) {
  m_touchX = x;
  m_touchY = y;
  m_touching = false;
  return true;
}

// The game shows this scene first until its logo scene exists.
const bool kPlaceholderRegistered =
    (registerPlaceholderScene([]() -> EventFace* { return new TestSceneRoot; }), true);

// Without the game's system object linked in, the host shows this scene as its root.
__attribute__((weak)) EventFace* ZEL() {
  setViewWidth(640);
  setViewHeight(1024);
  return new TestSceneRoot;
}

}  // namespace zelframe
