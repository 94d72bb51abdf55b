// The root the host shows until the game's system object is linked in: a
// few filled rectangles and Chinese text, touches marked where they land,
// and a nickname and a password box that log what is typed into them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/EventFace.h"

namespace zelframe {
class GLTextTexture;

class TestSceneRoot : public EventFace {
 public:
  TestSceneRoot();
  ~TestSceneRoot() override;

  bool isVisible() override { return true; }
  void setX(int x) override { m_x = x; }
  void setY(int y) override { m_y = y; }
  void setPosition(int x, int y) override {
    m_x = x;
    m_y = y;
  }
  int getX() override { return m_x; }
  int getY() override { return m_y; }
  void setWidth(int w) override { m_w = w; }
  void setHeight(int h) override { m_h = h; }
  void setSize(int w, int h) override {
    m_w = w;
    m_h = h;
  }
  int getWidth() override { return m_w; }
  int getHeight() override { return m_h; }
  void onInit() override;
  void onPause() override;
  void onResume() override;
  void handle(float dt) override;
  void draw() override;
  bool keyPressed(int key) override;
  bool keyReleased(int key) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  void setFPS(int fps) override { m_fps = fps; }
  int getFPS() override { return m_fps; }
  int getFreshSX() override { return 0; }
  int getFreshSY() override { return 0; }
  int getFreshEX() override { return 0; }
  int getFreshEY() override { return 0; }
  void clearFreshRect() override {}
  void addToFreshRect(int, int, int, int) override {}

  int framesHandled() const { return m_frames; }

 private:
  struct Line {
    std::string gbk;
    int x, y;  // x < 0: centred across the view
    unsigned colour, size;
    std::unique_ptr<GLTextTexture> texture;
  };
  struct Box {
    const char* name;
    int x, y, w, h;
    bool password;
    std::string id;
  };
  void drawLine(Line& line);
  static void onText(std::string newText, std::string oldText, void* box);

  int m_x = 0, m_y = 0, m_w = 640, m_h = 1024, m_fps = 30;
  int m_frames = 0;
  int m_touchX = -1, m_touchY = -1;
  bool m_touching = false;
  std::vector<Line> m_lines;
  Box m_boxes[2] = {{"nickname", 120, 330, 400, 56, false, {}}, {"password", 120, 840, 400, 48, true, {}}};
};

}  // namespace zelframe
