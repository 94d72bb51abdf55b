// Emoticon registry: the codes a text may hold and the sprite whose frames
// picture them. The face feature of text items is on only once a sprite
// size is installed here.
#pragma once

namespace zelframe {

class CABase;

class Face {
 public:
  static const int FACE_COUNT = 54;
  static const char* const FACE_TABLE[FACE_COUNT];

  static CABase* faceSprite;
  static int mFaceSpriteWidth;
  static int mFaceSpriteHeight;

  // Index of the code that begins `s`, -1 when none.
  static int getFaceID(char const* s);
  static CABase* getFaceSprite() { return faceSprite; }
  // Default size for index 0, else the size of that frame (0 when absent).
  static int getFaceSpriteWidth(int i);
  static int getFaceSpriteHeight(int i);
};

}  // namespace zelframe
