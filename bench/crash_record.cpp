// A crash record with a 16 KiB report encoded and decoded as the record
// store keeps it (the crash records' own structure through its mirror
// class), against protobuf-c packing and unpacking a message of the same
// shape holding the same values, each round into an output of its own.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "crash_record.pb-c.h"
#include "sources/crashhandler/model/NSExpUpload.h"

namespace {

const int kRounds = 2000;
const size_t kReportBytes = 16 * 1024;

std::string report() {
  std::string text;
  int frame = 0;
  while (text.size() < kReportBytes)
    text +=
        std::to_string(frame++) + "  varnok  0x00000000004012a0 zelframe::LumoGameSystem::handle() + 64\n";
  text.resize(kReportBytes);
  return text;
}

struct Texts {
  std::string type = "SIGSEGV", address = "0x0000002c", hash = "39B1681F3E395B8D32A5F3F549D7A3D8",
              thread = "0", stack = "0  varnok 0x4012a0\n1  varnok 0x401300\n2  libc.so.6 0x29d90\n",
              cause = "SEGV_MAPERR", memo = "Linux_6.100000__10.1.2.3____Apple_x86_64", arch = "x86_64",
              name = "varnok", uuid = "3f2a9c0e4b1d5a6f", crashType = "100", build = "917", base = "0x400000",
              uid = "6F9619FF-8B86-D011-B42D-00C04FC964FF", symbol = "device-1", unknown = "unknown",
              libName = "libc.so.6", libUuid = "a1b2c3d4e5f60718", libBase = "0x7f0000000000",
              file = "crash.log";
  std::string log = report();
};

}  // namespace

int main() {
  if (!zelbench::wanted("crash-record")) return 0;
  Texts t;
  vny::NSExpUpload record;
  record.exceptionType = t.type;
  record.excepitonAddress = t.address;
  record.hash = t.hash;
  record.cashTime = 1700000000123LL;
  record.threadName = t.thread;
  record.callStack = t.stack;
  record.causedBy = t.cause;
  record.memo = t.memo;
  record.appArch = t.arch;
  record.appName = t.name;
  record.appUUID = t.uuid;
  record.crashType = t.crashType;
  record.attachBuildStr = t.build;
  record.appBaseAddr = t.base;
  record.expUid = t.uid;
  record.setCount(3);
  auto attachment = std::make_shared<vny::NSExpAttachment>();
  attachment->type = vny::kExpAttachmentText;
  attachment->fileName = t.file;
  attachment->data = fnd::Bytes(t.log.begin(), t.log.end());
  record.attachmentList = vny::ExpAttachments{attachment};
  auto lib = std::make_shared<vny::NSAppInfo>();
  lib->processName = t.libName;
  lib->cpuArchVersion = t.arch;
  lib->processUUID = t.libUuid;
  lib->processBaseAddr = t.libBase;
  record.appInfoList = vny::AppInfos{lib};
  record.runInfo = std::make_shared<vny::NSRunInfo>();
  record.runInfo->cpu = 0.25f;
  record.runInfo->freeMem = 1LL << 31;
  record.mobileInfo = std::make_shared<vny::NSMobileInfo>();
  record.mobileInfo->symbol = t.symbol;
  record.contactInfo = std::make_shared<vny::NSContactInfo>();

  auto c = [](const std::string& s) { return const_cast<char*>(s.c_str()); };
  CrashAttachment pbAttachment = CRASH_ATTACHMENT__INIT;
  pbAttachment.type = vny::kExpAttachmentText;
  pbAttachment.filename = c(t.file);
  pbAttachment.data.len = t.log.size();
  pbAttachment.data.data = reinterpret_cast<uint8_t*>(t.log.data());
  CrashAttachment* attachments[] = {&pbAttachment};
  CrashAppInfo pbLib = CRASH_APP_INFO__INIT;
  pbLib.processname = c(t.libName);
  pbLib.cpuarchversion = c(t.arch);
  pbLib.processuuid = c(t.libUuid);
  pbLib.processbaseaddr = c(t.libBase);
  CrashAppInfo* libs[] = {&pbLib};
  CrashMobileDetail pbMobile = CRASH_MOBILE_DETAIL__INIT;
  pbMobile.symbol = c(t.symbol);
  pbMobile.other = c(t.unknown);
  CrashRunInfo pbRun = CRASH_RUN_INFO__INIT;
  pbRun.cpu = 0.25f;
  pbRun.freemem = 1LL << 31;
  CrashContactInfo pbContact = CRASH_CONTACT_INFO__INIT;
  pbContact.all = pbContact.tel = pbContact.lumoua = pbContact.email = pbContact.comment = pbContact.other =
      c(t.unknown);
  CrashRecord pb = CRASH_RECORD__INIT;
  pb.exceptiontype = c(t.type);
  pb.excepitonaddress = c(t.address);
  pb.hash = c(t.hash);
  pb.cashtime = 1700000000123LL;
  pb.n_attachmentlist = 1;
  pb.attachmentlist = attachments;
  pb.threadname = c(t.thread);
  pb.callstack = c(t.stack);
  pb.causedby = c(t.cause);
  pb.mobileinfo = &pbMobile;
  pb.runinfo = &pbRun;
  pb.contactinfo = &pbContact;
  pb.n_appinfolist = 1;
  pb.appinfolist = libs;
  pb.has_count = 1;
  pb.count = 3;
  pb.memo = c(t.memo);
  pb.apparch = c(t.arch);
  pb.appname = c(t.name);
  pb.appuuid = c(t.uuid);
  pb.crashtype = c(t.crashType);
  pb.attachbuildstr = c(t.build);
  pb.appbaseaddr = c(t.base);
  pb.expuid = c(t.uid);

  size_t wyzBytes = 0, pbBytes = 0;
  double wyz = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      std::optional<fnd::Bytes> bytes = record.encodeData();
      vny::NSExpUpload back;
      back.setEncodeData(*bytes);
      wyzBytes = bytes->size();
    }
  });
  // Each round sizes and allocates its own output, as encodeData does.
  double proto = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      std::unique_ptr<uint8_t[]> buffer(new uint8_t[crash_record__get_packed_size(&pb)]);
      pbBytes = crash_record__pack(&pb, buffer.get());
      CrashRecord* back = crash_record__unpack(nullptr, pbBytes, buffer.get());
      crash_record__free_unpacked(back, nullptr);
    }
  });
  double us = wyz * 1e6 / kRounds;
  std::fprintf(stderr, "crash-record: %zu bytes, protobuf-c %zu bytes\n", wyzBytes, pbBytes);
  zelbench::report("crash-record", us, "us", wyz / proto, "protobuf-c");
  return 0;
}
