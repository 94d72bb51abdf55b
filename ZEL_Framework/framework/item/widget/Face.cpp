#include "ZEL_Framework/framework/item/widget/Face.h"

#include <cstring>

#include "ZEL_Framework/framework/studio/CABase.h"

namespace zelframe {

// No code is a prefix of another, so the first match is the only one.
const char* const Face::FACE_TABLE[Face::FACE_COUNT] = {
    "/smile", "/grin",  "/laugh", "/cry",   "/sob",  "/angry", "/mad",   "/cool",  "/wink",  "/kiss", "/love",
    "/heart", "/shy",   "/blush", "/sleep", "/yawn", "/sick",  "/dizzy", "/shock", "/wow",   "/sad",  "/pout",
    "/cute",  "/proud", "/bored", "/think", "/nod",  "/wave",  "/clap",  "/fist",  "/ok",    "/yes",  "/nope",
    "/bye",   "/hi",    "/rose",  "/gift",  "/cake", "/beer",  "/tea",   "/sun",   "/moon",  "/star", "/fire",
    "/bomb",  "/skull", "/ghost", "/pig",   "/cat",  "/dog",   "/fish",  "/poop",  "/music", "/ball"};

CABase* Face::faceSprite = nullptr;
int Face::mFaceSpriteWidth = 0;
int Face::mFaceSpriteHeight = 0;

int Face::getFaceID(char const* s) {
  if (!s || *s != '/') return -1;
  for (int i = 0; i < FACE_COUNT; i++) {
    const char* code = FACE_TABLE[i];
    if (std::strncmp(s, code, std::strlen(code)) == 0) return i;
  }
  return -1;
}

int Face::getFaceSpriteWidth(int i) {
  if (i == 0) return mFaceSpriteWidth;
  CABase* frame = faceSprite ? faceSprite->GetAction(i) : nullptr;
  return frame ? frame->GetActWidth() : 0;
}

int Face::getFaceSpriteHeight(int i) {
  if (i == 0) return mFaceSpriteHeight;
  CABase* frame = faceSprite ? faceSprite->GetAction(i) : nullptr;
  return frame ? frame->GetActHeight() : 0;
}

}  // namespace zelframe
