#include "ZEL_Application/main/linux/TestSceneRoot.h"

#include "ZEL_Framework/framework/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

TestSceneRoot::TestSceneRoot() {
  auto add = [this](const char* utf8, int x, int y, unsigned colour, unsigned size) {
    Line l{ZAduzev::G_CodeConverter::toGbk(utf8), x, y, colour, size, nullptr};
    m_lines.push_back(std::move(l));
  };
  add("主公", 0, 120, 0xFFFFD700u, 96);
  add("欢迎来到 Varnok 的世界，请选择你的阵营。", 0, 260, 0xFFFFFFFFu, 30);
  add("点击屏幕任意位置", 0, 900, 0xFFA0C8FFu, 28);
}

TestSceneRoot::~TestSceneRoot() {}

void TestSceneRoot::handle(float) { ++m_frames; }

void TestSceneRoot::drawLine(Line& line) {
  if (!line.texture) {
    line.texture.reset(new GLTextTexture);
    // Centred across the view.
    const int w = getCharWidth(line.gbk.c_str(), line.size);
    ::drawText(*line.texture, line.gbk.c_str(), (m_w - w) / 2, line.y, line.colour, line.size, 0, 0, 0.0f);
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
  for (Line& l : m_lines) drawLine(l);
  if (m_touchX >= 0) fillRect(m_touchX - 12, m_touchY - 12, 24, 24, m_touching ? 0xFFFFFFFFu : 0xFF808080u, 0);
}

bool TestSceneRoot::keyPressed(int key) {
  if (key == 4) {  // back leaves the test scene
    zelExit();
    return true;
  }
  log("scene", "key %d", key);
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

// Until the game's system object provides the factory, the host shows this scene.
__attribute__((weak)) EventFace* ZEL() {
  setViewWidth(640);
  setViewHeight(1024);
  return new TestSceneRoot;
}

}  // namespace zelframe
