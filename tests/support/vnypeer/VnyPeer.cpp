#include "support/vnypeer/VnyPeer.h"

#include <chrono>
#include <exception>
#include <thread>

#include "support/vnypeer/VnyPeerEvents.h"

namespace zeltest {

std::string VnyPeer::mixBody(const std::map<int, std::string>& entries) { return vnyMixBody(entries); }

std::string VnyPeer::encodeAnswer(const VnyPeerAnswer& answer, bool omitAlgorithms) const {
  return encodeVnyAnswer(answer, m_script.replyKey, omitAlgorithms);
}

VnyPeer::VnyPeer(SdkPeer& peer, const VnyPeerScript& script) : m_peer(peer), m_script(script) {
  m_peer.on(kVnyReportPath, [this](const PeerRequest& r) { return handle(r); });
  m_peer.on(m_script.redirectPath, [this](const PeerRequest& r) { return handle(r); });
}

PeerReply VnyPeer::handle(const PeerRequest& r) {
  const VnyPeerScript& s = m_script;
  VnyPeerUpload upload;
  upload.path = r.path;
  openVnyUpload(r.body, s.requestKey, upload);
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_uploads.push_back(upload);
  }
  auto found = s.answers.find(upload.cmd);
  VnyPeerAnswer own;
  const VnyPeerAnswer& answer = found != s.answers.end()           ? found->second
                                : vnyPeerEventAnswer(upload, &own) ? own
                                                                   : s.fallback;
  PeerReply reply;
  reply.headers.push_back({"Content-Type", "application/octet-stream"});
  switch (s.reply) {
    case VnyPeerScript::Reply::Answer: reply.body = encodeAnswer(answer); break;
    case VnyPeerScript::Reply::Empty: break;
    case VnyPeerScript::Reply::NoAlgorithms: reply.body = encodeAnswer(answer, true); break;
    case VnyPeerScript::Reply::BadLength: reply.body = encodeAnswer(answer).substr(0, 3); break;
    case VnyPeerScript::Reply::Garbage: reply.body = "\x0a\xff\x13garbage, not an envelope"; break;
    case VnyPeerScript::Reply::ServerError:
      reply.status = 500;
      reply.body = encodeAnswer(answer);
      break;
    case VnyPeerScript::Reply::Redirect:
      if (r.path == s.redirectPath) {
        reply.body = encodeAnswer(answer);
      } else {
        reply = PeerReply::redirect(m_peer.url(s.redirectPath), 307);
      }
      break;
    case VnyPeerScript::Reply::ForeignRedirect:
      reply = PeerReply::redirect("http://127.0.0.2:" + std::to_string(m_peer.port()) + s.redirectPath, 307);
      break;
    case VnyPeerScript::Reply::Slow:
      reply.delayMs = s.slowMs;
      reply.body = encodeAnswer(answer);
      break;
  }
  return reply;
}

std::vector<VnyPeerUpload> VnyPeer::uploads() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_uploads;
}

bool VnyPeer::waitForUploads(size_t count, int timeoutMs) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::lock_guard<std::mutex> g(m_lock);
      if (m_uploads.size() >= count) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void VnyPeer::clear() {
  std::lock_guard<std::mutex> g(m_lock);
  m_uploads.clear();
}

}  // namespace zeltest
