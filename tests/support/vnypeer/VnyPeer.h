// The reporting client's report server on the SDK test peer
// ("/analytics/upload"): it opens each envelope (length prefix, envelope
// fields, attribute map, request package), deciphers and inflates the body
// under the request key, reads the command's body where it knows its form,
// records the upload, and answers as the script says: a response package
// per command (strategies, mixed packages, upload results), enciphered and
// compressed under the reply key, or one of the faults below.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/VnyEnvelope.h"
#include "support/sdkpeer/SdkPeer.h"

namespace zeltest {

// The answer to one command.
using VnyPeerAnswer = VnyAnswer;

struct VnyPeerScript {
  enum class Reply {
    Answer,           // the answer of the request's command (or `fallback`)
    Empty,            // 200 without a body
    NoAlgorithms,     // an answer whose package omits the cipher and compression fields
    BadLength,        // an answer whose length prefix is shorter than 4
    Garbage,          // 200 with bytes that are no envelope
    ServerError,      // 500 with an answer as its body
    Redirect,         // 307 to `redirectPath` on the same peer (answers there)
    ForeignRedirect,  // 307 to another host
    Slow,             // the answer after `slowMs`
  };
  Reply reply = Reply::Answer;
  std::map<int, VnyPeerAnswer> answers;  // by the request's command
  VnyPeerAnswer fallback;                // commands without an answer: result 0, no body
  std::string redirectPath = "/analytics/upload2";
  int slowMs = 3000;
  std::string requestKey = "%~=Q&Z+?";
  std::string replyKey = "R[+W-J=]";
};

// One upload as the peer opened it.
using VnyPeerUpload = VnyUpload;

class VnyPeer {
 public:
  VnyPeer(SdkPeer& peer, const VnyPeerScript& script);
  std::vector<VnyPeerUpload> uploads() const;
  bool waitForUploads(size_t count, int timeoutMs = 5000) const;
  void clear();

  // Reply bytes for `answer` as the script's keys make them (tests).
  std::string encodeAnswer(const VnyPeerAnswer& answer, bool omitAlgorithms = false) const;
  // A mixed body of those entries (command -> Wyz body).
  static std::string mixBody(const std::map<int, std::string>& entries);

 private:
  PeerReply handle(const PeerRequest& request);
  SdkPeer& m_peer;
  const VnyPeerScript& m_script;
  mutable std::mutex m_lock;
  std::vector<VnyPeerUpload> m_uploads;
};

}  // namespace zeltest
