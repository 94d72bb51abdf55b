// A GL ES 1.1 context without a window: EGL on Mesa's surfaceless platform
// with a pbuffer, or a framebuffer object when pbuffers are not offered.
// A framebuffer object that cannot be completed is logged and leaves the
// context without a usable target: frames still run, nothing is shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zelframe {

class HeadlessGL {
 public:
  HeadlessGL();
  ~HeadlessGL();
  HeadlessGL(const HeadlessGL&) = delete;
  HeadlessGL& operator=(const HeadlessGL&) = delete;

  enum class Target { Any, FramebufferObject };
  // Creates and makes current a context drawing into width x height pixels;
  // false when there is no context. FramebufferObject skips the pbuffer.
  bool create(int width, int height, Target target = Target::Any);
  void destroy();
  bool makeCurrent();
  // Binds the frame's target (the framebuffer object when one is used).
  void bindTarget();
  int width() const { return m_width; }
  int height() const { return m_height; }
  // False after an incomplete framebuffer object: frames show nothing.
  bool hasTarget() const { return m_hasTarget; }
  const std::string& error() const { return m_error; }

 private:
  void* m_display = nullptr;
  void* m_context = nullptr;
  void* m_surface = nullptr;
  unsigned m_fbo = 0, m_color = 0, m_depth = 0;
  int m_width = 0, m_height = 0;
  bool m_hasTarget = false;
  std::string m_error;
};

// The current framebuffer as RGBA rows, top row first.
std::vector<uint8_t> zelReadFramebuffer(int width, int height);
// Writes RGBA rows (top row first) as an opaque RGB PNG file (the alpha
// is left out, as the screen shows none).
bool zelWritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace zelframe
