// Two detours of the share path. Preview tasks fetch a URL share's preview
// image (or upload preview bytes for a preview URL) before the share goes
// to the Lumo app, waiting at most five seconds; one task runs at a time.
// Without a Lumo app that takes shares, a URL share goes to the open-API
// server's share page in the browser, whose return to this app becomes an
// ordinary send-message response.
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"
#include "lumo-openapi/LumoApiObject.h"
#include "lumo-openapi/OrvexRequest.h"

class UIImage;

namespace fnd {
class NSTimer;
}

namespace lumo {

class LumoApiTask : public std::enable_shared_from_this<LumoApiTask> {
 public:
  static constexpr double kTimeout = 5.0;
  virtual ~LumoApiTask();
  // internalMain on the main thread, later.
  void postOnMainThread();
  // Runs main only when this task claims the free slot; false when another
  // task holds it.
  bool internalMain();
  virtual void main() = 0;
  void cancel() {}
  // The task that holds the slot (tests).
  static const LumoApiTask* runningTask() { return s_running.load(); }

 protected:
  void release();

 private:
  static std::atomic<const LumoApiTask*> s_running;
};

// Shared life cycle of the two preview tasks.
class LumoApiPreviewTask : public LumoApiTask, public OrvexRequestDelegate {
 public:
  explicit LumoApiPreviewTask(LumoApiMessagePtr message) : urlMsg(std::move(message)) {}
  ~LumoApiPreviewTask() override;
  void requestDidFailWithError(OrvexRequest*, const fnd::NSError&) override { resendShareMessage(); }
  void onTimeout();
  void resendShareMessage();

  LumoApiMessagePtr urlMsg;
  std::shared_ptr<OrvexRequest> request;

 protected:
  LumoApiURLObject* urlObject() const;
  // Nothing to fetch: the message does not go on, which is reported.
  void giveUp();
  void cancelRequest();
  void start(std::shared_ptr<OrvexRequest> r);

 private:
  std::shared_ptr<fnd::NSTimer> m_timeout;
  std::shared_ptr<LumoApiTask> m_self;  // alive until the message went on
};

class LumoApiTaskDownloadURLObjectPreviewData : public LumoApiPreviewTask {
 public:
  using LumoApiPreviewTask::LumoApiPreviewTask;
  void main() override;
  void requestDidLoadRawResponse(OrvexRequest*, const fnd::Bytes& data) override;
};

class LumoApiTaskUploadURLObjectPreviewData : public LumoApiPreviewTask {
 public:
  using LumoApiPreviewTask::LumoApiPreviewTask;
  void main() override;
  void requestDidLoad(OrvexRequest*, const fnd::Value& result, const fnd::Bytes& data) override;
};

// The image scaled to fill the size and cut around its centre; the image
// itself when it fits already; null for none or a negative size.
std::shared_ptr<UIImage> UIImageScaleSizeToFill(const std::shared_ptr<UIImage>& image, float width,
                                                float height);

class LumoWebViewKit {
 public:
  static LumoWebViewKit* instance();
  // True when the share page was opened in the browser.
  bool shareToFriend(const LumoApiMessagePtr& message);
  static bool canHanleOpenUrlFromSafari(const std::optional<std::string>& url);
  static LumoApiMessagePtr messageWithSafariUrl(const std::optional<std::string>& url);
  static fnd::Dictionary dictionaryByParseUrlFromSeparator(const std::string& text,
                                                           const std::string& separator);
  static fnd::Value JSONValue(const std::optional<std::string>& text);
};

}  // namespace lumo
