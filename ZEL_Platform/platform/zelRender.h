// Render state and drawing primitives on GL ES 1.1. The fixed design space
// (the logical view) is stretched onto the drawable with a zoom per axis;
// logical y grows downwards, drawing happens at (x, -y) under a model-view
// that starts translated by the view height.
#pragma once
#include <string>

namespace zelframe {

struct Rgb {
  float r = 1.0f, g = 1.0f, b = 1.0f;
  static Rgb fromIntColor(unsigned c);
};

// Four vertices (x, y, z).
class GLVertexBuffer {
 public:
  float* getBuffer() { return m_v; }
  const float* getBuffer() const { return m_v; }

 private:
  float m_v[12] = {};
};

// Four (u, v) pairs.
class GLTexCoordBuffer {
 public:
  float* getBuffer() { return m_v; }
  const float* getBuffer() const { return m_v; }

 private:
  float m_v[8] = {};
};

struct GLTextureRegion {
  int x = 0, y = 0, width = 0, height = 0, texWidth = 0, texHeight = 0;
};

// One text line rendered into its own texture.
class GLTextTexture {
 public:
  GLTextTexture() {}
  ~GLTextTexture();
  GLTextTexture(const GLTextTexture&) = delete;
  GLTextTexture& operator=(const GLTextTexture&) = delete;

  void initTextTexture(int textureId, int x, int y, int w, int h, int texW, int texH);
  // Deletes the texture, if any.
  void clear();
  unsigned getGLTextureID() const { return m_texture; }
  const GLTexCoordBuffer& getGLTexCoordBuffer() const { return m_texCoords; }
  const GLVertexBuffer& getGLVertexBuffer() const { return m_vertices; }
  const GLTextureRegion& getRegion() const { return m_region; }
  int getTextureWidth() const { return m_texWidth; }
  int getTextureHeight() const { return m_texHeight; }
  int getX() const { return m_x; }
  int getY() const { return m_y; }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  bool isNeedAddList() const { return false; }

 private:
  unsigned m_texture = 0;
  GLTexCoordBuffer m_texCoords;
  GLTextureRegion m_region;
  GLVertexBuffer m_vertices;
  int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  int m_texWidth = 0, m_texHeight = 0;
};

}  // namespace zelframe

// Environment.
void setViewWidth(int w);
void setViewHeight(int h);
int getViewWidth();
int getViewHeight();
int getScreenWidth();
int getScreenHeight();
float getWidthZoom();
float getHeightZoom();
float getGlobalScreenX();
float getGlobalScreenY();
void zelGetCursorPos(int& x, int& y);
// GL implementation strings read at the last initGUIEnv.
const std::string& zelGetGLRenderer();
const std::string& zelGetGLVendor();
const std::string& zelGetGLVersion();
// Current physical scissor box (x, y, w, h; origin bottom left).
void zelGetScissorBox(int box[4]);
float zelGetCurrentAlpha();

// Ends the process when the view size is not known yet.
void initGUIEnv(int screenWidth, int screenHeight, int viewportX, int viewportY);

// Model-view cursor and transforms.
void zelGlLoadIdentity();
void zelGlTranslate(int dx, int dy);
void zelGlOrtho(float l, float r, float b, float t, float n, float f);
void zelBeginRotate(float degrees, int cx, int cy);
void zelEndRotate();
void zelBeginScale(float sx, float sy, float sz, int cx, int cy);
void zelEndScale();

// Nested tint, alpha and clip.
void zelBeginTexColor(int colour);
void zelEndTexColor();
int zelGetTexColor();
void zelBeginAlpha(float a);
void zelEndAlpha();
void zelBeginScissor(int x, int y, int w, int h, int saved[4]);
void zelEndScissor(int saved[4]);

// Draw-call counter (every primitive counts one).
void zelIncreaseDrawCount();
int zelGetDrawCount();
void zelResetDrawCount();

// Primitives, in logical coordinates relative to the cursor; colours ARGB.
void drawBitmap(int texture, int texW, int texH, int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                int u2, int v2, int u3, int v3);
void drawBitmap(int texture, zelframe::GLVertexBuffer const& vertices,
                zelframe::GLTexCoordBuffer const& texCoords);
void drawRect(int x, int y, int w, int h, unsigned colour, unsigned unused = 0);
void fillRect(int x, int y, int w, int h, unsigned colour, unsigned unused = 0);
void drawLine(int x1, int y1, int x2, int y2, unsigned colour, unsigned width);
// The widest and tallest text texture drawText makes: the renderer's
// largest texture, at most 16384 pixels (a line that wide lies screens
// beyond any view); 16384 while no renderer is current.
int zelTextTextureSide();
// Renders GBK text into a new texture held by `t` (white glyph coverage
// tinted by `colour`); draw it with drawBitmap(t.getGLTextureID(), ...).
// Whatever its length, the line is cut to the widest text texture, and one
// taller than a text texture is refused; both are logged.
void drawText(zelframe::GLTextTexture& t, char const* gbkText, int x, int y, unsigned colour,
              unsigned fontSize, int unused1 = 0, unsigned bold = 0, float unused2 = 0.0f);
// Uploads width x height RGBA pixels (rows top-down) into a new texture held
// by `t`, drawn at x, y like a text.
void uploadPixels(zelframe::GLTextTexture& t, const unsigned char* rgba, int width, int height, int x, int y);
int getCharWidth(char const* gbkText, unsigned fontSize);
