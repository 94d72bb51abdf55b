// A component painting one rectangle of a package image, stretched over it
// and turned by one of eight transforms; and its network form, whose
// picture comes from a URL through the network file cache.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpDownloadListener.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

class CResFile;

class ImageView : public Component {
 public:
  explicit ImageView(CResFile* file);
  ~ImageView() override;

  void paint() override;
  void InitImage(CResFile* file);
  void InitImage(CResFile* file, int x, int y, int w, int h);
  int GetImgX() const { return m_imgX; }
  int GetImgY() const { return m_imgY; }
  int GetImgW() const { return m_imgW; }
  int GetImgH() const { return m_imgH; }
  void SetTransform(int t) { m_transform = t; }
  int GetTransform() const { return m_transform; }
  CResFile* GetImageFile() const { return m_imageFile; }

  // Source corners (x, y) for top-left, top-right, bottom-left, bottom-right.
  static void transformCorners(int transform, int x0, int y0, int x1, int y1, int out[8]);

 protected:
  int m_imgX = 0, m_imgY = 0, m_imgW = 0, m_imgH = 0;
  int m_transform = 0;
  CResFile* m_imageFile = nullptr;
};

class NetImageView;

class NetImageViewLoadTask : public zel_task {
 public:
  NetImageViewLoadTask(NetImageView* view, std::string path);
  ~NetImageViewLoadTask() override;
  void run() override;

  NetImageView* view;
  std::string path;
};

class NetImageView : public ImageView, public CHttpDownloadListener {
 public:
  explicit NetImageView(CResFile* placeholder);
  ~NetImageView() override;

  void onStarted(CHttpDownloadTransfer*, CHttpDownloadTask*) override {}
  void onRecving(CHttpDownloadTransfer*, CHttpDownloadTask*) override {}
  void onFinished(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override;
  void onError(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task, eDownloadError error) override;

  void setKey(unsigned key) { m_key = std::to_string(key); }
  const std::string& getKey() const { return m_key; }
  // 0, or the cache's refusal code (also for URLs that are not http or https).
  int initImage(std::string const& url, bool force);
  void loadImage(std::string const& path);
  const std::string& getUrl() const { return m_url; }
  const std::string& getLocalPath() const { return m_localPath; }
  void setExpireSeconds(uint64_t s) { m_expireSeconds = s; }
  // The most bytes a picture fetched from now on may have (0: no cap).
  void setMaxBytes(uint64_t bytes) { m_maxBytes = bytes; }
  uint64_t getExpireSeconds() const { return m_expireSeconds; }
  CHttpDownloadTask* getDownloadTask() const { return m_downloadTask; }
  CResFile* getPlaceholder() const { return m_placeholder; }

  static bool isFetchableUrl(std::string const& url);

 private:
  friend class NetImageViewLoadTask;
  std::string m_url;
  std::string m_key;
  std::string m_localPath;
  uint64_t m_expireSeconds = 604800;
  uint64_t m_maxBytes = 0;
  CHttpDownloadTask* m_downloadTask = nullptr;
  CResFile* m_placeholder;
  std::vector<NetImageViewLoadTask*> m_pending;
};

}  // namespace zelframe
