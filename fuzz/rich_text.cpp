// Text with mark-up, as screens show what the server and the tables send:
// the first bytes pick widths, font height, alignment and the emoticon face
// width, the rest is the GBK text laid out by a text item. The mark-up
// helpers are then run on the same text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/Face.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"

using zelframe::Face;
using zelframe::StringItem;

namespace {

// The attributes the mark-up knows, so that the helpers are asked for each.
char const* const kAttributes[] = {"fontColor",   "fontSize",       "fontBold",
                                   "strokeColor", "strokeBorder",   "shadeColor",
                                   "shadeBorder", "underlineColor", "underlineBorder"};

void checkMarkup(char const* text) {
  int const length = static_cast<int>(std::strlen(text));
  for (int pos = 0; pos <= length && StringItem::haveMeta(text, pos);) {
    char* meta = StringItem::getMeta(text, pos);
    if (!meta) __builtin_trap();  // haveMeta promised a tag
    for (char const* name : kAttributes) delete[] StringItem::getAttributeValue(meta, name);
    delete[] meta;
    int at = StringItem::indexOf(text, "[meta ", pos);
    if (at < pos) __builtin_trap();
    pos = at + 1;
  }
  char* plain = StringItem::removeMetaFlag(text);
  if (!plain || std::strlen(plain) > static_cast<size_t>(length)) __builtin_trap();
  delete[] plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > 4096) return 0;  // layout is quadratic in the worst case; long texts only slow the run
  FuzzedDataProvider in(data, size);
  int const firstWidth = in.ConsumeIntegralInRange<int>(-8, 700);
  int const width = in.ConsumeIntegralInRange<int>(-8, 700);
  int const fontHeight = in.ConsumeIntegralInRange<int>(-2, 130);
  int const align = in.ConsumeIntegralInRange<int>(0, 2);
  bool const multiLine = in.ConsumeBool();
  bool const rich = in.ConsumeBool();
  // Emoticon faces change the line breaking; no sprite is installed, so
  // the codes stay as blanks.
  Face::mFaceSpriteWidth = in.ConsumeIntegralInRange<int>(0, 40);
  Face::mFaceSpriteHeight = Face::mFaceSpriteWidth;
  std::string const text = in.ConsumeRemainingBytesAsString();

  {
    StringItem item;
    item.setFontHeight(fontHeight);
    item.setMultiLine(multiLine);
    item.setString(text.c_str(), firstWidth, width, rich);
    item.setAlign(align);
    for (int i = 0; i < item.getLineCount(); ++i) (void)item.getLine(i).size();
    if (item.getHeight() < 0) __builtin_trap();
    // Laying out again replaces everything the first layout made.
    item.setString(text.c_str(), width, width, rich);
    if (std::vector<std::string*>* pieces = item.splitByFace(text.c_str())) {
      for (std::string* p : *pieces) delete p;
      delete pieces;
    }
  }
  checkMarkup(text.c_str());
  Face::mFaceSpriteWidth = Face::mFaceSpriteHeight = 0;
  return 0;
}
