#include "compat/uikit/UIButton.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Size from the PNG header (IHDR is always the first chunk).
bool pngSize(const std::vector<unsigned char>& d, CGSize& out) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (d.size() < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (d[i] != sig[i]) return false;
  if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
  out.width = be32(&d[16]);
  out.height = be32(&d[20]);
  return true;
}

// Size from the first start-of-frame segment of a JPEG.
bool jpegSize(const std::vector<unsigned char>& d, CGSize& out) {
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) return false;
    unsigned char m = d[i + 1];
    if (m == 0xFF) {
      ++i;
      continue;
    }
    size_t len = (size_t(d[i + 2]) << 8) | d[i + 3];
    if (len < 2) return false;
    bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (i + 9 > d.size()) return false;
      out.height = (size_t(d[i + 5]) << 8) | d[i + 6];
      out.width = (size_t(d[i + 7]) << 8) | d[i + 8];
      return true;
    }
    i += 2 + len;
  }
  return false;
}

}  // namespace

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  CGSize size;
  if (!pngSize(head, size) && !jpegSize(head, size)) return nullptr;
  return std::make_shared<UIImage>(path, size);
}

void UIButton::setImage(const std::shared_ptr<UIImage>& image, UIControlState state) {
  images_[state] = image;
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
  auto it = images_.find(state);
  if (it != images_.end() && it->second) return it->second;
  auto normal = images_.find(UIControlStateNormal);
  return normal != images_.end() ? normal->second : nullptr;
}

void UIButton::addTarget(int events, const std::function<void()>& action) {
  for (int bit = 0; bit < 31; ++bit)
    if (events & (1 << bit)) actions_[1 << bit] = action;
}

void UIButton::sendActionsForControlEvents(int events) {
  std::shared_ptr<UIView> keep = weak_from_this().lock();  // an action may remove us
  for (int bit = 0; bit < 31; ++bit) {
    if (!(events & (1 << bit))) continue;
    auto it = actions_.find(1 << bit);
    if (it == actions_.end() || !it->second) continue;
    std::function<void()> action = it->second;  // the action may unbind itself
    action();
  }
}
