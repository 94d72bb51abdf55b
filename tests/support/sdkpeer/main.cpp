// The SDK test peer as a program: serves scripted replies and raw TCP
// listeners on loopback until interrupted, printing each request.
//
//   zel_sdkpeer [--port N] [--tls] [--lumo] [--reply PATH STATUS BODY]...
//               [--echo PORT] [--fixed PORT TEXT] [--belvo APPID:KEY]... [--hix]
//               [--push PORT] [--push-tls] [--qiv] [--vny] [--quiet]
// --lumo serves the Lumo open platform's login services (LumoPeer.h);
// --belvo the platform's login service for the app ids given (BelvoService.h);
// --hix the Hix endpoint (HixPeer.h, an empty reply); --push the push server
// (PushPeer.h, empty replies) on that port, under TLS with --push-tls; --qiv
// the QIV report endpoint answering 200 (QivPeer.h); --vny the VNY report
// server answering every command with result 0 and no body (VnyPeer.h).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/net/NetTestUtil.h"
#include "support/sdkpeer/BelvoService.h"
#include "support/sdkpeer/HixPeer.h"
#include "support/sdkpeer/LumoPeer.h"
#include "support/sdkpeer/PushPeer.h"
#include "support/sdkpeer/QivPeer.h"
#include "support/sdkpeer/SdkPeer.h"
#include "support/vnypeer/VnyPeer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
  std::fprintf(stderr,
               "usage: zel_sdkpeer [--port N] [--tls] [--lumo] [--reply PATH STATUS BODY]...\n"
               "                   [--echo PORT] [--fixed PORT TEXT] [--belvo APPID:KEY]... [--hix]\n"
               "                   [--push PORT] [--push-tls] [--qiv] [--vny] [--quiet]\n");
  return 2;
}

struct Route {
  std::string path;
  int status;
  std::string body;
};

}  // namespace

int main(int argc, char** argv) {
  zeltest::SdkPeer::Options o;
  o.log = true;
  std::vector<Route> routes;
  bool lumo = false;
  bool qiv = false;
  bool vny = false;
  zeltest::VnyPeerScript vnyScript;
  zeltest::QivPeerScript qivScript;
  zeltest::LumoPeerScript lumoScript;
  std::vector<std::unique_ptr<zeltest::RawListener>> raw;
  std::map<std::string, std::string> belvoKeys;
  bool hix = false;
  std::unique_ptr<zeltest::PushPeer> push;
  int pushPort = -1;
  bool pushTls = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    int left = argc - i - 1;
    if (a == "--port" && left >= 1) {
      o.port = uint16_t(std::atoi(argv[++i]));
    } else if (a == "--tls") {
      o.tls = true;
    } else if (a == "--lumo") {
      lumo = true;
    } else if (a == "--qiv") {
      qiv = true;
    } else if (a == "--vny") {
      vny = true;
    } else if (a == "--reply" && left >= 3) {
      routes.push_back({argv[i + 1], std::atoi(argv[i + 2]), argv[i + 3]});
      i += 3;
    } else if (a == "--echo" && left >= 1) {
      raw.emplace_back(
          new zeltest::RawListener(zeltest::RawBehaviour::echo(), uint16_t(std::atoi(argv[++i]))));
    } else if (a == "--fixed" && left >= 2) {
      raw.emplace_back(new zeltest::RawListener(zeltest::RawBehaviour::fixedReply(argv[i + 2]),
                                                uint16_t(std::atoi(argv[i + 1]))));
      i += 2;
    } else if (a == "--belvo" && left >= 1) {
      std::string pair = argv[++i];
      size_t colon = pair.find(':');
      if (colon == std::string::npos) return usage();
      belvoKeys[pair.substr(0, colon)] = pair.substr(colon + 1);
    } else if (a == "--hix") {
      hix = true;
    } else if (a == "--push" && left >= 1) {
      pushPort = std::atoi(argv[++i]);
    } else if (a == "--push-tls") {
      pushTls = true;
    } else if (a == "--quiet") {
      o.log = false;
    } else {
      return usage();
    }
  }
  zeltest::TempDir pki;
  o.pkiDir = pki.path();
  zeltest::TempDir pushPki;
  if (pushPort >= 0) {
    push.reset(new zeltest::PushPeer(uint16_t(pushPort), pushTls ? pushPki.path() : std::string()));
    if (!push->error().empty()) {
      std::fprintf(stderr, "zel_sdkpeer: %s\n", push->error().c_str());
      return 1;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  zeltest::SdkPeer peer(o);
  if (lumo) zeltest::teachLumoServices(peer, lumoScript);
  std::unique_ptr<zeltest::QivPeer> qivPeer;
  if (qiv) qivPeer.reset(new zeltest::QivPeer(peer, qivScript));
  std::unique_ptr<zeltest::VnyPeer> vnyPeer;
  if (vny) vnyPeer.reset(new zeltest::VnyPeer(peer, vnyScript));
  for (auto const& r : routes) peer.on(r.path, zeltest::PeerReply::text(r.status, r.body));
  std::unique_ptr<zeltest::BelvoService> belvo;
  if (!belvoKeys.empty()) {
    zeltest::BelvoService::Options bo;
    bo.appKeys = belvoKeys;
    belvo.reset(new zeltest::BelvoService(peer, bo));
  }
  std::unique_ptr<zeltest::HixPeer> hixPeer;
  if (hix) hixPeer.reset(new zeltest::HixPeer(peer));
  if (!peer.start()) {
    std::fprintf(stderr, "zel_sdkpeer: %s\n", peer.error().c_str());
    return 1;
  }
  std::printf("zel_sdkpeer serving %s\n", peer.url("/").c_str());
  if (o.tls) std::printf("test CA: %s\n", peer.caFile().c_str());
  for (auto const& l : raw) {
    if (!l->listening()) {
      std::fprintf(stderr, "zel_sdkpeer: a raw listener could not listen\n");
      return 1;
    }
    std::printf("raw listener on 127.0.0.1:%u\n", unsigned(l->port()));
  }
  if (push) std::printf("push server on 127.0.0.1:%u\n", unsigned(push->port()));
  if (push && pushTls) std::printf("push test CA: %s\n", push->caFile().c_str());
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  peer.stop();
  return 0;
}
