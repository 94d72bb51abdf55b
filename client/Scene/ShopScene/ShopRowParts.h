// What the goods rows, the gift-pack dialog and its content rows share: the
// goods icon by kind, the sale countdown's text, the price with its
// discount, and the colours and formats of the shop package's tables.
#pragma once
#include <cstdint>
#include <string>

#include "base/util/Geometry.h"

namespace zelframe {

class CAction;
class CProject;
class Component;
class ImageText;
class StringItem;

namespace shopparts {

// Tables of "shop.pakx", column 1 by row.
constexpr int kColourTable = 4;
constexpr int kTextTable = 3;
constexpr int kTableColumn = 1;
constexpr int kOwnedFormatRow = 0;
constexpr int kHoursFormatRow = 1;
constexpr int kDaysFormatRow = 2;

// The packages a goods icon may come from.
struct IconPackages {
  CProject* shop = nullptr;
  CProject* characters = nullptr;
  CProject* equipment = nullptr;
  CProject* skills = nullptr;
};

// A copy (the caller's) of the icon of a good of the kind, or null for a
// missing row or a kind without icons. Fragments (kind 7) take the
// equipment's picture only where `fragments` is set.
CAction* copyGoodsIcon(const IconPackages& packages, int goodsKind, int iconId, bool fragments);

// Replace the parent's icon, head frame of the quality (sprite 18 of the
// characters package) or "xN" count, centred in (the count cornered at)
// the rectangle; each left null without its picture.
void placeIcon(Component* parent, const IconPackages& packages, CAction*& icon, int goodsKind, int iconId,
               bool fragments, const orect& area);
void placeFrame(Component* parent, CProject* characters, CAction*& frame, int quality, const orect& area);
void placeCount(Component* parent, CProject* characters, ImageText*& count, int quality, int n,
                const orect& corner);

// The "xN" count of a goods icon in the digits of its quality, its bottom
// right at that of `corner`; null without the digits.
ImageText* countLabel(CProject* characters, int quality, int count, const orect& corner);

// Colour of row `row` of the colour table; opaque black when missing.
int colour(CProject* shop, int row);
// Format of row `row` of the text table (GBK), empty when missing.
std::string format(CProject* shop, int row);

// The units a countdown last showed; all 0 at the start, so 0 seconds left
// shows nothing new.
struct CountdownUnits {
  int days = 0, hours = 0, minutes = 0, seconds = 0;
};
// Seconds left of a sale that had `secondsLeft` at `stamp` (wall clock,
// seconds), now.
int secondsLeftNow(int secondsLeft, uint64_t stamp);
// True when `secs` shows a unit other than `shown` (then stored), with the
// text to show in `text`: under a day hours, minutes and seconds, from a day
// on days and hours.
bool countdownText(CProject* shop, int secs, CountdownUnits& shown, std::string& text);

// The sale countdown's text at a rectangle of its parent: hidden once the
// time is out (a negative count), rewritten only when a shown unit changes.
class SaleCountdown {
 public:
  void show(Component* parent, CProject* shop, const orect& r, int colour, int secs);
  StringItem* text() const { return m_text; }
  int writes() const { return m_writes; }

 private:
  StringItem* m_text = nullptr;
  CountdownUnits m_shown;
  int m_writes = 0;
};

// A price text and, with a discount, the struck price and the discount.
class PriceTexts {
 public:
  struct Look {
    orect price;     // position and font height of the price
    orect discount;  // top and font height of the discount
    int plainColour, struckColour, discountColour;
  };
  // A negative discount shows the plain price.
  void show(Component* parent, const Look& look, int price, int discount);
  StringItem* price() const { return m_price; }
  StringItem* discount() const { return m_discount; }

 private:
  void plain(Component* parent, const Look& look, int price);
  StringItem* m_price = nullptr;
  StringItem* m_discount = nullptr;
};

// A multi-line text filling the rectangle, in the font height given,
// appended to the parent and freed with it.
StringItem* blockText(Component* parent, const orect& r, int fontHeight, int colour, int align);

// A single-line text at the rectangle, its height the font height, sized
// to its text.
StringItem* lineText(Component* parent, const orect& r, int colour);
void setLineText(StringItem* item, const std::string& gbk);
// A line through a single-line text, in its colour.
void strike(StringItem* item, int colour, bool on);

// Centres a component in a rectangle.
void centreIn(Component* c, const orect& r);
// Replaces `currency` by the shop's currency icon of the id (column 1 of
// the currency table), centred in the rectangle; null without the row.
void setCurrency(Component* parent, CProject* shop, CAction*& currency, int currencyIconId, const orect& r);

}  // namespace shopparts

}  // namespace zelframe
