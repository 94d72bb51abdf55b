// The engine's text label: one GBK text cut into lines at a width and font
// height, each line drawn from its own white text texture tinted at draw
// time. Understands the "[meta .../]" mark-up; a text with two or more tags
// is laid out as a flow of child segment items.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class GLTextTexture;
class ScrollPanel;

extern int g_Default_fontSize;
extern int g_Default_fontBold;

enum { Graphics_LEFT = 0, Graphics_HCENTER = 1, Graphics_RIGHT = 2 };

class StringItem : public Component {
 public:
  StringItem();
  explicit StringItem(bool focusable);
  StringItem(char const* text, int fontHeight);
  ~StringItem() override;

  virtual void setString(char const* text);
  virtual void setString(char const* text, int fontHeight);
  virtual void setString(char const* text, int width, bool rich);
  virtual void setString(char const* text, int firstLineWidth, int width, bool rich);
  virtual void setRichString(char const* text, int width, bool rich);
  virtual void setSupportRichTxt(bool on) { m_supportRichTxt = on; }
  virtual bool isSupportRichTxt() { return m_supportRichTxt; }
  virtual void setFontHeightZoom(int h) { setFontHeight(h); }
  virtual void setFontHeight(int h);
  virtual int getFontHeight() { return m_fontHeight; }
  virtual void setMultiLine(bool on);
  virtual void setAutoScroll(bool on);
  virtual void setAutoScroll_OnFocus(bool on) { setAutoScroll_OnFocus(on, this); }
  virtual void setAutoScroll_OnFocus(bool on, Component* owner);
  virtual void setOffsetPostion(int v) { m_offsetPostion = v; }
  virtual int getOffsetPostion() { return m_offsetPostion; }
  virtual void setMultiAlign(int a) { m_multiAlign = a; }
  virtual void setAlign(int a);
  virtual bool isScrolling() { return m_offsetPostion > -m_actWidth; }
  virtual void setStep(int s) { m_step = s; }
  virtual char const* getString() { return m_hasString ? m_string.c_str() : nullptr; }
  virtual void drawString(bool mainPass);
  // New vector of new lines; null for a null text.
  virtual std::vector<std::string*>* splitBySeperator(char const* text, int size, int firstLineWidth,
                                                      int width, bool faces);
  // Plain pieces and face codes in order; null for a null text.
  virtual std::vector<std::string*>* splitByFace(char const* s);

  void handle(float dt) override;
  void paintForeground() override;
  void paintComponents() override;
  bool needUpdateWhenTouch() override;

  // Frees text, lines, textures, child components and face lists.
  void clear();

  int getFontSize(int s) { return s; }
  void setFontBold(bool b) { m_fontBold = b; }
  bool isFontBold() { return m_fontBold; }
  int getFontBoldValue() { return m_fontBold ? g_Default_fontBold : 0; }
  bool isMultiLine() { return m_multiLine; }
  bool isAutoScroll() { return m_autoScroll; }
  void setStrokeEffect(int color, int border) { m_strokeColor = color, m_strokeBorder = border; }
  void setShadeEffect(int color, int border) { m_shadeColor = color, m_shadeBorder = border; }
  void setUnderLine(int color, int border) {
    m_underlineColor = color, m_underlineBorder = border, m_underlineGap = 3;
  }
  // A line `gap` pixels below the text's foot; a negative gap runs it through the text.
  void setUnderLine(int color, int border, int gap) {
    m_underlineColor = color, m_underlineBorder = border, m_underlineGap = gap;
  }
  int getStrokeColor() const { return m_strokeColor; }
  int getStrokeBorder() const { return m_strokeBorder; }
  int getShadeColor() const { return m_shadeColor; }
  int getShadeBorder() const { return m_shadeBorder; }
  int getUnderlineColor() const { return m_underlineColor; }
  int getUnderlineBorder() const { return m_underlineBorder; }
  int getUnderlineGap() const { return m_underlineGap; }
  void setLineSpace(int s) { m_lineSpace = s; }
  int getLineSpace() { return m_lineSpace; }
  void setSpaceH(int s) { m_spaceH = s; }
  int getSpaceH() { return m_spaceH; }
  void setFocusFrontColor(int c) { m_focusFrontColor = c; }
  int getFocusFrontColor() { return m_focusFrontColor; }
  void setUnFocusFrontColor(int c) { m_unFocusFrontColor = c; }
  int getUnFocusFrontColor() { return m_unFocusFrontColor; }
  void setUnfoucsableColor(int c) { m_unFocusFrontColor = c; }
  int getUnfoucsableColor() { return m_unFocusFrontColor; }
  bool IsArtString() { return m_isArtString; }
  void setIsArtString(bool on) { m_isArtString = on; }
  void setArtStringBackColor(int c) { m_artStringBackColor = c; }
  int getArtStringBackColor() { return m_artStringBackColor; }
  void setViewScrollRect(ScrollPanel* p) { m_viewScrollRect = p; }
  ScrollPanel* getViewScrollRect() const { return m_viewScrollRect; }
  int getActWidth() { return m_actWidth; }
  int getAlign() const { return m_align; }
  int getMultiAlign() const { return m_multiAlign; }
  int getStep() const { return m_step; }
  int getScrollDelay() const { return m_scrollDelay; }

  // Laid-out lines (mark-up removed); empty when none.
  int getLineCount() const { return (int)m_lines.size(); }
  std::string getLine(int i) const;
  GLTextTexture* getLineTexture(int i) const;
  int getFirstLineOffsetX() const { return m_firstLineOffsetX; }
  void setFirstLineOffsetX(int v) { m_firstLineOffsetX = v; }
  int getFirstLineOffsetY() const { return m_firstLineOffsetY; }
  int getLastLineOffsetY() const { return m_lastLineOffsetY; }
  void setLastLineOffsetY(int v);
  void setFirstLineOffsetY(int v);
  int getLastLineHeight();
  StringItem* getNext() const { return m_next; }
  const std::vector<Component*>& getFirstLineFaces() const { return m_firstLineFaces; }
  const std::vector<Component*>& getLastLineFaces() const { return m_lastLineFaces; }
  const std::string& getFacePlaceholder() const { return m_facePlaceholder; }

  // Measurement, usable without an instance.
  static int getGBKCharWidth(char const* s, unsigned size);
  static int getGBKStringWidth(char const* s, unsigned size);
  int getGBKCharHeight(char const* s, unsigned size);
  static int indexOf(char const* str, char const* text, int pos);

  // Mark-up.
  static bool haveMeta(char const* s, int pos);
  // New copies (delete[]); null when absent.
  static char* getMeta(char const* s, int pos);
  static char* getAttributeValue(char const* meta, char const* name);
  static char* removeMetaFlag(char const* s);

  static int preLoadCount;

 protected:
  void init();
  void applyMeta(char const* meta);
  void replaceFaces();
  void fixLinesOffsetY();
  void fixFacesSpritesOnLastLine(int dy);
  void fixFacesSpritesAll(int dy);
  void fixStringItemsBehind(int dy);
  void renderLine(int i);
  int lineTextWidth(int i);

  std::string m_string;
  bool m_hasString = false;                                // null until a text is set
  std::vector<std::unique_ptr<GLTextTexture>> m_textures;  // one per line
  std::vector<std::string> m_lines;
  bool m_fontBold = false;
  int m_fontHeight = 20;
  int m_actWidth = 0;
  bool m_supportRichTxt = false;
  int m_focusFrontColor = (int)0xFF000000;
  int m_unFocusFrontColor = 0;
  bool m_isArtString = false;
  int m_artStringBackColor = (int)0xFF000000;
  bool m_multiLine = true;
  bool m_autoScroll = false;
  bool m_autoScrollOnFocus = false;
  int m_scrollDelay = 5;
  Component* m_autoScrollFocusOwner = nullptr;
  int m_step = 3;
  int m_align = 0;
  int m_multiAlign = 0;
  int m_offsetPostion = 0;
  int m_firstLineOffsetX = 0;
  int m_spaceH = 2;
  int m_underlineColor = 0;
  int m_underlineBorder = 0;
  int m_underlineGap = 0;
  ScrollPanel* m_viewScrollRect = nullptr;
  std::string m_facePlaceholder;
  int m_facePlaceholderWidth = 0;
  int m_lineSpace = 4;
  int m_strokeColor = 0, m_strokeBorder = 0;
  int m_shadeColor = 0, m_shadeBorder = 0;
  std::vector<std::vector<StringItem*>> m_commonLineRows;
  std::vector<Component*> m_firstLineFaces;  // face sprites (children) on the first line
  std::vector<Component*> m_lastLineFaces;   // and on the last, when that is another
  StringItem* m_next = nullptr;
  int m_firstLineOffsetY = 0, m_lastLineOffsetY = 0;
  bool m_facesShiftedX = false;
};

}  // namespace zelframe
