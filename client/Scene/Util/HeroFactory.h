// Picks the frames and digit sprites of hero pictures by quality, and makes
// the small texts of hero rows, cards and icons, so that every hero widget
// colours by the same rule. The frames returned are the sprite's own.
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class CABase;
class CAction;
class CProject;
class CSprite;
class ImageNumber;
class StringItem;

class HeroFactory {
 public:
  // Frame 3 - v of the sprite, v = quality (+1 with `hasRank`) capped at 3;
  // null for a null sprite or a negative v.
  static CAction* makeQualityIconSmall(CSprite const* sprite, int quality, bool hasRank);
  static CAction* makeQualityIconBig(CSprite const* sprite, int quality, bool hasRank);
  static CAction* makeHeadBorder(CSprite* sprite, int quality, bool hasRank);
  static CAction* makeHeadBorderBig(CSprite* sprite, int quality, bool hasRank);
  static CAction* makeHeadBorderBigLight(CSprite* sprite, int quality, bool hasRank);
  static CAction* makeLevelPanel(CSprite* sprite, int quality, bool hasRank);
  // 3 - v, or -1 for a negative v.
  static int getActionIndexOfHeadBorder(int quality, bool hasRank);
  // The level digits of "Character.pakx": sprite 23 - v; null for a
  // negative v or without the package. Owned by the package.
  static CSprite* makeLeveNumberSprite(CProject* project, int quality, bool hasRank);
  // Professions 0, 1, 2, 3 give frames 1, 2, 3, 0.
  static CAction* makeJobIcon(CSprite* sprite, int profession);
  // Frame rank - 1 for ranks 1 to 9.
  static CAction* makeRankIcon(CSprite const* sprite, int rank);
  // A single-line text at the element's place, its font the element's height.
  static StringItem* makeSingleText(CABase const* element, char const* text, int colour);
  static StringItem* makeSingleStrokeText(CABase const* element, char const* text, int colour,
                                          int strokeColour, int strokeWidth);
  // One text per double-byte character, stacked downwards from the element.
  static std::vector<StringItem*> makeNameVerticalShow(CABase const* element, std::string const& name,
                                                       int colour);
  // The value in the digits of sprite `spriteId`, with its sign.
  static ImageNumber* makeImageLevel(CProject* project, int spriteId, int value);
};

}  // namespace zelframe
