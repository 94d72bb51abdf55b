// A beauty's looks from her harem row: her portrait frame on a sprite and
// the description of her buff (its icon and value in the lord package's
// glyphs), for the palace and the battle's beauty dialog.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/DBSearcher/GameDBConfigProto.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class CSprite;

class BeautyComm : public Component {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr int kBuffIconTable = 5, kBuffIconKeyColumn = 1, kBuffIconValueColumn = 0;
  static constexpr int kBuffGlyphSprite = 76;
  static constexpr const char* kBuffCharset = "0123456789%.";
  static constexpr int kBuffCharSpace = -2;

  BeautyComm();
  ~BeautyComm() override;
  BeautyComm(const BeautyComm&) = delete;
  BeautyComm& operator=(const BeautyComm&) = delete;

  // The sprite shows frame iImage - 1 of the harem row; nothing without
  // the row or the frame.
  static void setBeautySprite(CSprite* sprite, int haremId);
  // The value of the row's first buff id of 1 or more; -1 without one or
  // without its buff row.
  static float getBeautyBufferNum(const GameDBConfigProto::THarem& row);
  // The icon and the value (the given one, or the row's); empty for an
  // unknown row or icon. A value below 0 (no buff) is not shown: the
  // glyphs have no minus.
  static BeautyComm* createBeautyBufferDesc(int haremId, bool useGiven, float value);
  static CSprite* getCopySprite(CProject* project, int id);
  // The value's text: v x 100 in six significant digits and "%"; empty
  // below 0.
  static std::string bufferText(float value);

  Component* icon() const { return m_icon; }
  Component* valueText() const { return m_text; }

 private:
  ScreenKit m_kit;  // first: it goes last
  CProject* m_lord = nullptr;
  Component* m_icon = nullptr;
  Component* m_text = nullptr;
  CSprite* m_glyphs = nullptr;  // the text's font, not a child
};

}  // namespace zelframe
