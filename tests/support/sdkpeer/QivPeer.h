// The analytics report endpoint on the SDK test peer: it opens each body
// (RC4 under the shared key, the length and gzip stream from 256 bytes
// on), records the events, and answers as the script says.
#pragma once
#include <json/value.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/sdkpeer/SdkPeer.h"

namespace zeltest {

extern const char* const kQivReportPath;  // "/mstat/report"

struct QivPeerScript {
  enum class Reply {
    Empty,        // 200 without a body
    Body,         // 200 with `body` (see `cipherReply`)
    ServerError,  // 500 with a text
    Drop,         // the connection ends before the promised body
    Stall,        // the head comes only after `stallMs`
    NotJson,      // 200 with a body that is no JSON
  };
  Reply reply = Reply::Empty;
  std::string body;  // Body: e.g. {"mid":"M1"} or {"cfg":{...}}
  // Body: the reply is enciphered and named by this Content-Encoding
  // ("rc4", "RC4", ...); empty: sent as it stands.
  std::string cipherReply;
  int stallMs = 3000;
  std::string key;  // empty: the default key
};

// One report as the peer opened it.
struct QivPeerReport {
  std::string encoding;  // Content-Encoding as sent
  size_t bodyBytes = 0;  // as sent, enciphered
  std::string json;      // the opened text; empty when it did not open
  std::string error;     // why it did not open
  Json::Value events;    // the array parsed (null when not one)
};

class QivPeer {
 public:
  // Routes the report path of `peer`; the script is read at every request.
  QivPeer(SdkPeer& peer, const QivPeerScript& script);
  std::vector<QivPeerReport> reports() const;
  // Every event of every report opened so far, in order.
  std::vector<Json::Value> events() const;
  bool waitForReports(size_t count, int timeoutMs = 5000) const;
  void clear();

 private:
  SdkPeer& m_peer;
  const QivPeerScript& m_script;
  mutable std::mutex m_lock;
  std::vector<QivPeerReport> m_reports;
};

}  // namespace zeltest
