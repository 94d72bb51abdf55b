// Plain point, size and rectangle values in points, as the view models take them.
#pragma once

struct CGPoint {
  double x = 0, y = 0;
};
struct CGSize {
  double width = 0, height = 0;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
};

inline CGRect CGRectMake(double x, double y, double w, double h) {
  CGRect r;
  r.origin.x = x;
  r.origin.y = y;
  r.size.width = w;
  r.size.height = h;
  return r;
}

struct UIEdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

// A colour as fractions 0..1.
struct UIColor {
  double red = 0, green = 0, blue = 0, alpha = 0;
};
