#include "base/util/Geometry.h"

#include <algorithm>

namespace zelframe {

namespace {

// Touching edges count as overlapping: the edges are inclusive.
bool overlaps(const orect& r, const orect& k) {
  return !(std::min(r.iby, k.iby) < std::max(r.iay, k.iay) ||
           std::min(r.ibx, k.ibx) < std::max(r.iax, k.iax));
}

void split(const orect& r, const std::vector<orect>& covers, std::vector<orect>& out) {
  const orect* chosen = nullptr;
  std::vector<orect> rest;
  for (const orect& k : covers) {
    if (!overlaps(r, k)) continue;
    if (!chosen) {
      chosen = &k;
    } else if (k.iay < chosen->iay) {
      rest.push_back(*chosen);
      chosen = &k;
    } else {
      rest.push_back(k);
    }
  }
  if (!chosen) {
    out.push_back(r);
    return;
  }
  const orect k = *chosen;
  if (r.iay < k.iay) out.push_back(orect(r.iax, r.iay, r.ibx, k.iay));
  if (r.iax < k.iax) split(orect(r.iax, std::max(r.iay, k.iay), k.iax, r.iby), rest, out);
  if (k.ibx < r.ibx) split(orect(k.ibx, std::max(r.iay, k.iay), r.ibx, r.iby), rest, out);
  if (k.iby < r.iby) split(orect(std::max(r.iax, k.iax), k.iby, std::min(k.ibx, r.ibx), r.iby), rest, out);
}

}  // namespace

std::vector<orect> orect::splitRectWithRects(const orect& r, const std::vector<orect>& covers) {
  std::vector<orect> out;
  split(r, covers, out);
  return out;
}

}  // namespace zelframe
