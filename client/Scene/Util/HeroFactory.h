// Picks the frames and digit sprites of hero pictures by quality, so that
// every hero widget colours by the same rule.
#pragma once

namespace zelframe {

class CProject;
class CSprite;

class HeroFactory {
 public:
  // The level digits of "Character.pakx" for the quality (one step up when
  // `hasRank`, capped at the highest): sprite 23, 22, 21, 20 for steps 0 to
  // 3; null for a negative step or without the package. Owned by the package.
  static CSprite* makeLeveNumberSprite(CProject* project, int quality, bool hasRank);
};

}  // namespace zelframe
