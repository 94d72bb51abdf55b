// The base of the Lumo and Tavvi adapters and their factory: it makes one
// adapter of each platform on first need and hands them out by platform
// number; it also carries what both share (the feedback post, the token
// and open-id updates of the stored login, the once-per-account device
// report). BVInterface routes the URLs that open the app.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace belvo {

class BVInterfaceImpl {
 public:
  // Answers of feedBack.
  enum { kFeedbackSent = 0, kFeedbackNoLogin = 1, kFeedbackNoService = 2 };

  using Factory = std::function<std::unique_ptr<BVInterfaceImpl>()>;

  virtual ~BVInterfaceImpl();

  virtual void doAuth(uint32_t permissionBits);
  // The Tavvi share (with a media tag).
  virtual void sendAppContentMediaTagName(int scene, const char* title, const char* desc, const char* url,
                                          const char* mediaTagName, const uint8_t* imgData, int imgDataLen);
  // The Lumo share (no media tag).
  virtual void sendAppContent(int scene, const char* title, const char* desc, const char* url,
                              const uint8_t* imgData, int imgDataLen);
  virtual void sendPhotoContent(int scene, const char* mediaTagName, const uint8_t* imgData, int imgDataLen);
  virtual bool doHandleOpenURL(const std::string& url);

  // 0 when the post was started, 1 without a stored login, 2 when no
  // feedback address is set ("belvo.feedback_url").
  int feedBack(const char* gameId, const char* text);
  void setToken(const char* ignored, int tokenType, const char* tokenValue, int32_t tokenTimestamp);
  void setOpenID(const char* openId);

  static void createAllInstance();
  static BVInterfaceImpl* getLoginInstance(int platform);
  static BVInterfaceImpl* getLoginInstance();
  static void UploadDeviceInfo(const std::string& openId);
  static void doUploadDeviceInfo(const std::string& openId);

  // Who makes the adapter of a platform (1 Tavvi, 2 Lumo; an empty one
  // makes this library's own adapter); tests put fakes in either. Takes
  // effect for adapters not made yet.
  static void setAdapterFactory(int platform, Factory factory);
  // Tests: drops the adapters and the last requested platform.
  static void resetForTesting();

  // The feedback body: "platID=%d&gameID=%s&openID=%s&question=%s" with
  // the values percent-escaped.
  static std::string feedbackBody(int platform, const std::string& gameId, const std::string& openId,
                                  const std::string& text);

  std::string appID;

 protected:
  BVInterfaceImpl();

 private:
  struct Feedback;
  std::unique_ptr<Feedback> m_feedback;
};

class BVInterface {
 public:
  // Hands a URL of one of the app's own schemes to the adapter it is for;
  // false for any other URL.
  static bool HandleOpenURL(const std::string& url);
};

}  // namespace belvo
