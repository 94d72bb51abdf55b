// Image model: its size in points and scale, and its pixels (RGBA, 8 bits a
// channel, rows top-down), decoded from PNG or JPEG when first asked for;
// PNG and JPEG encodings and a drawing of the image into a new canvas.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/uikit/UIGeometry.h"

class UIImage {
 public:
  // Null when the file is missing or is not an image we can size (PNG, JPEG).
  static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
  // Null unless the bytes are a PNG or JPEG that decodes.
  static std::shared_ptr<UIImage> imageWithData(const std::vector<uint8_t>& bytes, double scale = 1.0);
  // Null unless `rgba` holds width * height * 4 bytes.
  static std::shared_ptr<UIImage> imageWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                                  double scale = 1.0);

  UIImage(const std::string& path, const CGSize& size) : path_(path), size_(size) {}
  const std::string& path() const { return path_; }
  // In points: pixels divided by the scale.
  const CGSize& size() const { return size_; }
  double scale() const { return scale_; }
  // The pixels, decoded on first need; null when they cannot be.
  const std::vector<uint8_t>* rgba() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // A new image of canvas width x height pixels (transparent), with this
  // image stretched over `rect` (pixels; may reach outside, the canvas cuts
  // it off). Null for an empty canvas, one above 16384 pixels a side, or
  // no pixels.
  std::shared_ptr<UIImage> drawnInCanvas(int width, int height, const CGRect& rect) const;

  // A copy that stretches its middle and keeps `leftCapWidth` points on the
  // left and `topCapHeight` on top as they are (the right and bottom caps
  // are the same less one point, as the system's are).
  std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;
  int leftCapWidth() const { return leftCap_; }
  int topCapHeight() const { return topCap_; }

 private:
  bool decode() const;
  std::string path_;
  CGSize size_;
  double scale_ = 1.0;
  int leftCap_ = 0, topCap_ = 0;
  mutable bool tried_ = false;
  mutable int w_ = 0, h_ = 0;
  mutable std::vector<uint8_t> px_;
};

// The image as PNG (with its alpha) or as JPEG of quality 0..1 (alpha
// dropped over black); empty when there is no image or no pixels.
std::vector<uint8_t> UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);
std::vector<uint8_t> UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, double quality);
