// Integer point, size and rectangle of the logical design space (origin top
// left, y downwards). Plain values, copied everywhere: keep them trivial.
#pragma once
#include <vector>

namespace zelframe {

struct opoint {
  int ix;
  int iy;

  constexpr opoint() : ix(0), iy(0) {}
  constexpr opoint(int x, int y) : ix(x), iy(y) {}

  void setxy(int x, int y) {
    ix = x;
    iy = y;
  }
  bool equals(const opoint& p) const { return ix == p.ix && iy == p.iy; }
};

struct osize {
  int iw;
  int ih;

  constexpr osize() : iw(0), ih(0) {}
  constexpr osize(int w, int h) : iw(w), ih(h) {}

  bool equals(const osize& s) const { return iw == s.iw && ih == s.ih; }
};

// An edge or extent computed from others, saturated at the int range
// instead of wrapping (a script may place a rectangle at the range's end).
constexpr int saturatedInt(long long v) {
  return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? -2147483647 - 1 : static_cast<int>(v);
}

// Stored by its edges; all four edges belong to the rectangle. Nothing keeps
// right >= left or bottom >= top. Edges and extents it computes saturate.
struct orect {
  int iax;  // left
  int iay;  // top
  int ibx;  // right
  int iby;  // bottom

  constexpr orect() : iax(0), iay(0), ibx(0), iby(0) {}
  constexpr orect(int left, int top, int right, int bottom) : iax(left), iay(top), ibx(right), iby(bottom) {}
  constexpr orect(const opoint& a, const opoint& b) : iax(a.ix), iay(a.iy), ibx(b.ix), iby(b.iy) {}
  constexpr orect(const opoint& p, const osize& s)
      : iax(p.ix),
        iay(p.iy),
        ibx(saturatedInt(static_cast<long long>(p.ix) + s.iw)),
        iby(saturatedInt(static_cast<long long>(p.iy) + s.ih)) {}

  void set(int left, int top, int right, int bottom) {
    iax = left;
    iay = top;
    ibx = right;
    iby = bottom;
  }
  int getw() const { return saturatedInt(static_cast<long long>(ibx) - iax); }
  int geth() const { return saturatedInt(static_cast<long long>(iby) - iay); }

  void movexy(int dx, int dy) {
    iax = saturatedInt(static_cast<long long>(iax) + dx);
    ibx = saturatedInt(static_cast<long long>(ibx) + dx);
    iay = saturatedInt(static_cast<long long>(iay) + dy);
    iby = saturatedInt(static_cast<long long>(iby) + dy);
  }
  void movexy(opoint d) { movexy(d.ix, d.iy); }
  void movetoxy(int x, int y) {
    ibx = saturatedInt(static_cast<long long>(ibx) + x - iax);
    iby = saturatedInt(static_cast<long long>(iby) + y - iay);
    iax = x;
    iay = y;
  }

  bool Contains(int x, int y) const { return iax <= x && x <= ibx && iay <= y && y <= iby; }
  bool Contains(opoint p) const { return Contains(p.ix, p.iy); }
  bool equals(orect r) const { return iax == r.iax && iay == r.iay && ibx == r.ibx && iby == r.iby; }

  // Pieces that together cover the part of r outside every cover (pieces
  // share their boundary lines; nothing is merged).
  static std::vector<orect> splitRectWithRects(const orect& r, const std::vector<orect>& covers);
};

}  // namespace zelframe
