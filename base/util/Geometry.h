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

// Stored by its edges; all four edges belong to the rectangle. Nothing keeps
// right >= left or bottom >= top.
struct orect {
  int iax;  // left
  int iay;  // top
  int ibx;  // right
  int iby;  // bottom

  constexpr orect() : iax(0), iay(0), ibx(0), iby(0) {}
  constexpr orect(int left, int top, int right, int bottom) : iax(left), iay(top), ibx(right), iby(bottom) {}
  constexpr orect(const opoint& a, const opoint& b) : iax(a.ix), iay(a.iy), ibx(b.ix), iby(b.iy) {}
  constexpr orect(const opoint& p, const osize& s)
      : iax(p.ix), iay(p.iy), ibx(p.ix + s.iw), iby(p.iy + s.ih) {}

  void set(int left, int top, int right, int bottom) {
    iax = left;
    iay = top;
    ibx = right;
    iby = bottom;
  }
  int getw() const { return ibx - iax; }
  int geth() const { return iby - iay; }

  void movexy(int dx, int dy) {
    iax += dx;
    ibx += dx;
    iay += dy;
    iby += dy;
  }
  void movexy(opoint d) { movexy(d.ix, d.iy); }
  void movetoxy(int x, int y) {
    ibx = ibx + x - iax;
    iby = iby + y - iay;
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
