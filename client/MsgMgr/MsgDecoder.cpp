#include "client/MsgMgr/MsgDecoder.h"

#include <exception>
#include <memory>
#include <string>

#include "base/util/CCrypt.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/Common.h"
#include "client/MsgMgr/MsgTable.h"
#include "client/Protocol/CBytesStream.h"
#include "client/Protocol/MsgHead.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

const char* const kRecvBufferCapSetting = "protocol.recvBufferCap";

namespace {

const char* const kDecoderLogTag = "MsgDecoder";

size_t configuredCap() {
  int cap = Settings::getInt(kRecvBufferCapSetting, kDefaultRecvBufferCap);
  // A packet can be 65535 bytes; a smaller cap could never hold one.
  return cap < 65535 ? size_t(65535) : size_t(cap);
}

}  // namespace

MsgDecoder::MsgDecoder() : m_scratch(kDecipherScratchSize), m_cap(configuredCap()) {}

MsgDecoder::~MsgDecoder() = default;

bool MsgDecoder::input(const unsigned char* bytes, int length) {
  if (!bytes || length <= 0) return true;
  if (m_state != kOk) return false;
  if (m_buffer.size() + size_t(length) > m_cap) {
    log(kDecoderLogTag, "receive buffer over its cap of %zu bytes; %d bytes dropped", m_cap, length);
    m_state = kBufferOverflow;
    return false;
  }
  m_buffer.insert(m_buffer.end(), bytes, bytes + length);
  return true;
}

MsgDecoder::State MsgDecoder::receive(const unsigned char* bytes, int length,
                                      std::vector<DecodedReply>& output) {
  if (m_state != kOk || !bytes || length <= 0) return m_state;
  if (!m_buffer.empty()) {
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
    return decode(output);
  }
  // Nothing held: decoded where the bytes lie, only the rest is copied.
  int consumed = decode(bytes, length, output);
  if (m_state == kOk) m_buffer.assign(bytes + consumed, bytes + length);
  return m_state;
}

void MsgDecoder::clear() {
  m_buffer.clear();
  m_state = kOk;
}

MsgDecoder::State MsgDecoder::decode(std::vector<DecodedReply>& output) {
  if (m_state == kOk && !m_buffer.empty()) {
    int consumed = decode(m_buffer.data(), int(m_buffer.size()), output);
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + consumed);
  }
  return m_state;
}

int MsgDecoder::decode(const unsigned char* bytes, int length, std::vector<DecodedReply>& output) {
  int consumed = 0;
  while (m_state == kOk && length - consumed >= 3) {
    const unsigned char* p = bytes + consumed;
    int packetLength = (p[0] << 8) | p[1];
    if (packetLength < kMinPacketLength) {
      // No length below a head's can be stepped over or waited on.
      log(kDecoderLogTag, "broken stream: packet length %d", packetLength);
      m_state = kFramingError;
      break;
    }
    if (length - consumed < packetLength) break;
    decodePackages(p + 2, packetLength - 2, output);
    consumed += packetLength;
  }
  return consumed;
}

void MsgDecoder::decodePackages(const unsigned char* bytes, int length, std::vector<DecodedReply>& output) {
  int msgId = -1;
  try {
    CBytesReader reader(bytes, length);
    CCSHead csHead;
    csHead.Decode(reader);
    if (csHead.flags & kCSHeadFlagEncrypted) {
      const std::string& key = TicketsProtocol::tickets.sessionKey;
      // The id lies in the enciphered part: the head's sequence (a reply
      // carries its request's, a push 0) and length are what is known.
      if (key.size() < size_t(kSessionKeyLength)) {
        log(kDecoderLogTag, "enciphered packet (sequence %d, %d bytes) before a session key is held; dropped",
            int(csHead.sequence), length + 2);
        return;
      }
      CCrypt crypt;
      crypt.SetArith(0, 0);
      crypt.SetKey(reinterpret_cast<const unsigned char*>(key.data()), kSessionKeyLength);
      int cipherLength = reader.available();
      int plainLength = cipherLength;
      if (!crypt.Decrypt(reader.data + reader.position, cipherLength, m_scratch.data(), plainLength)) {
        log(kDecoderLogTag, "packet (sequence %d, account %u, %d bytes) does not decipher; dropped",
            int(csHead.sequence), unsigned(csHead.uin), length + 2);
        return;
      }
      reader.reSetReaderData(m_scratch.data(), plainLength);
    }
    CMsgHead msgHead;
    msgHead.Decode(reader);
    reader.readShort();  // body length: not used
    msgId = msgHead.msgId;
    const ReplyEntry* entry = findReply(msgId);
    if (!entry) {
      log(kDecoderLogTag, "packet %d is no reply this client reads; dropped", msgId);
      return;
    }
    if (msgId == msg::GameLogin::kId) Common::sDialogID = csHead.dialogId;
    std::unique_ptr<oyb::WyzStructBase> reply(entry->parse ? entry->parse(reader) : nullptr);
    output.emplace_back(msgId, nullptr);
    output.back().second = reply.release();
  } catch (const std::exception& e) {
    log(kDecoderLogTag, "packet %d dropped: %s", msgId, e.what());
  } catch (...) {
    log(kDecoderLogTag, "packet %d dropped", msgId);
  }
}

}  // namespace zelframe
