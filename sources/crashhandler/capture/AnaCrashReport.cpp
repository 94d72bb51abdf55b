// The crash report text, written inside the signal handler: every fact that
// needs a lock or the allocator is copied ahead of time, memory of the
// process is read through the kernel, the other threads hand over their
// registers through a real-time signal and wait in its handler while their
// stacks are read.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "sources/analytics/Analytics.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/crashhandler/capture/AnaBackTrace.h"
#include "sources/crashhandler/capture/AnaCrashState.h"
#include "sources/crashhandler/capture/AnaSignalUtil.h"

namespace vny {

void AnaCrashState::reset() {
  time = 0;
  type[0] = error[0] = address[0] = handler[0] = thread[0] = '\0';
  hasType = hasError = false;
  crashThread = 0;
  hasExp = false;
  expName[0] = expReason[0] = '\0';
  expAddressCount = 0;
  crashStackImageCount = allImageCount = 0;
  appImage = -1;
  hasErrorStack = hasAddresses = false;
  crashlog.clear();
  errorStack.clear();
  addresses.clear();
}

pid_t anaCurrentTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

AnaCrashState& anaCrashState() {
  static AnaCrashState* state = new AnaCrashState();
  return *state;
}

namespace {

// ---- Facts copied ahead of time -------------------------------------------

struct Facts {
  static const size_t kHeadSize = 4096;
  char head[kHeadSize];  // "\nHardware Model: " to "Parent Process: ...\n\n"
  char os[2048];         // "OS Version: " to "Report Version: 104\n"
  char idents[4096];     // the identities, the network type and the app key
  int64_t serverTimeDelta = 0, appUseTime = 0, appAvaTime = 0, lastRecordTime = 0;
  long gmtOffset = 0;  // seconds east of Greenwich
};

Facts g_facts[2];
std::atomic<int> g_factsIndex{0};
std::atomic<bool> g_factsReady{false};
std::mutex g_factsLock;
Analytics* g_analytics = nullptr;

const char* codeType() {
#if defined(__x86_64__)
  return "X86-64 (Native)";
#elif defined(__aarch64__)
  return "ARM-64 (Native)";
#elif defined(__arm__)
  return "ARM (Native)";
#else
  return "Unknown";
#endif
}

void putLine(AnaCrashText& t, const char* label, const std::string& value) {
  t.text(label).text(value.c_str()).ch('\n');
}

}  // namespace

void anaCrashRefreshFacts() {
  std::lock_guard<std::mutex> guard(g_factsLock);
  anaCrashState();
  AnaCrashImages::CollectImages();
  AnaModel* m = AnaModel::getDefualtAnaModel();
  g_analytics = Analytics::getDefualtAnalytics();
  int next = 1 - g_factsIndex.load();
  Facts& f = g_facts[next];

  AnaCrashText head(f.head, sizeof f.head);
  putLine(head, "\nHardware Model: ", m->hardwareModel());
  putLine(head, "Hardware Localized Model: ", AnaDeviceUtil::getDeviceModel());
  head.text("Process: ").text(m->processName().c_str()).text(" [").dec(m->processId()).text("]\n");
  head.text("Path: ").text(AnaCrashImages::executablePath()).ch('\n');
  putLine(head, "Identifier: ", m->bundleId());
  putLine(head, "Version: ", m->appVersion());
  head.text("Code Type: ").text(codeType()).ch('\n');
  head.text("Parent Process: ")
      .text(m->parentProcName().c_str())
      .text(" [")
      .dec(m->parentProcId())
      .text("]\n\n");

  AnaCrashText os(f.os, sizeof f.os);
  putLine(os, "OS Version: Linux ", m->osVer());
  putLine(os, "Device Name: ", m->deviceName());
  os.text("Report Version: 104\n");

  AnaCrashText idents(f.idents, sizeof f.idents);
  const std::pair<const char*, std::string> named[] = {
      {"PYK Unique Identifier: ", m->appVerbuild()},
      {"PYK SDK Identifier: ", m->sdkId()},
      {"PYK SDK Version: ", m->sdkVersion()},
      {"PYK Registed Uin : ", m->lumoua()},
      {"PYK GUID: ", m->guid()},
      {"PYK OPEN UUID: ", m->openudid()},
  };
  for (const auto& [label, value] : named) {
    if (!value.empty()) putLine(idents, label, value);
  }
  std::string apn = m->apn();
  // Asked always: it also makes the network state the handler switches off.
  bool wlan = AnaNetworkUtil::activeWLAN();
  bool wwan = AnaNetworkUtil::activeWWAN();
  const char* network = !apn.empty() ? apn.c_str() : wlan ? "Wifi" : wwan ? "Mobile" : "unkown";
  idents.text("Network Type: ").text(network).ch('\n');
  putLine(idents, "PYK APP KEY: ", m->appId());

  f.serverTimeDelta = m->serverTimeDelta();
  f.appUseTime = m->appUseTime();
  f.appAvaTime = m->appAvaTime();
  f.lastRecordTime = m->lastRecordTime();
  time_t now = ::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  f.gmtOffset = local.tm_gmtoff;
  g_factsIndex.store(next);
  g_factsReady.store(true);
}

namespace {

// ---- Signal-safe helpers --------------------------------------------------

int64_t nowMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t monotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void pause1ms() {
  timespec ts{0, 1000000};
  nanosleep(&ts, nullptr);
}

// Warnings of the handler go to standard error only, and only at a level
// that shows them: the reporting log locks and allocates.
void warn(const char* a, const char* b = nullptr, const char* c = nullptr) {
  if (vnyLogLevel.load(std::memory_order_relaxed) < 3) return;
  const char* parts[] = {a, b, c, "\n"};
  for (const char* p : parts) {
    if (p) (void)!write(STDERR_FILENO, p, vny_text_length(p, 4096));
  }
}

struct Civil {
  long long year;
  int month, day, hour, minute, second;
};

// The calendar date of seconds since 1970 (days-from-civil inverted).
Civil civilOf(long long seconds) {
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long doe = days - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  Civil c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = yoe + era * 400 + (c.month <= 2 ? 1 : 0);
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest / 60 % 60);
  c.second = static_cast<int>(rest % 60);
  return c;
}

void two(AnaCrashText& t, int v) {
  t.ch(static_cast<char>('0' + v / 10 % 10)).ch(static_cast<char>('0' + v % 10));
}

// "%d-%02d-%02d %02d:%02d:%02d" of local time.
void dateText(AnaCrashText& t, long long seconds, long gmtOffset) {
  Civil c = civilOf(seconds + gmtOffset);
  t.dec(c.year).ch('-');
  two(t, c.month);
  t.ch('-');
  two(t, c.day);
  t.ch(' ');
  two(t, c.hour);
  t.ch(':');
  two(t, c.minute);
  t.ch(':');
  two(t, c.second);
}

// ---- Other threads' registers ---------------------------------------------

int g_stateSignal = 0;
struct sigaction g_stateSaved;
bool g_stateInstalled = false;
std::atomic<pid_t> g_reqTid{0};
std::atomic<int> g_reqSeq{0};
std::atomic<int> g_ackSeq{0};
std::atomic<int> g_releaseSeq{0};
mcontext_t g_slot;
const int kAckWaitMs = 200;
// All waits for threads that do not answer (their signals blocked) together.
const int kAckBudgetMs = 1000;
int g_ackSpentMs = 0;
const int kParkMs = 3000;

void vny_thread_state_handler(int, siginfo_t*, void* context) {
  int seq = g_reqSeq.load();
  if (g_reqTid.load() != anaCurrentTid()) return;
  int saved = errno;
  g_slot = static_cast<ucontext_t*>(context)->uc_mcontext;
  g_ackSeq.store(seq);
  // Parked here while the crashing thread reads this stack.
  int64_t until = monotonicMs() + kParkMs;
  while (g_releaseSeq.load() < seq && monotonicMs() < until) pause1ms();
  errno = saved;
}

// The thread's registers, the thread waiting in the state handler until
// release(); false when it did not answer in time.
bool captureThread(pid_t tid, mcontext_t& out) {
  if (!g_stateInstalled) return false;
  int seq = g_reqSeq.load() + 1;
  g_reqTid.store(tid);
  g_reqSeq.store(seq);
  if (syscall(SYS_tgkill, getpid(), tid, g_stateSignal) != 0) return false;
  int64_t start = monotonicMs();
  int64_t until = start + std::min(kAckWaitMs, std::max(0, kAckBudgetMs - g_ackSpentMs));
  while (g_ackSeq.load() < seq) {
    if (monotonicMs() >= until) {
      g_reqTid.store(0);
      g_ackSpentMs += static_cast<int>(monotonicMs() - start);
      return false;
    }
    pause1ms();
  }
  out = g_slot;
  return true;
}

void releaseThread() { g_releaseSeq.store(g_reqSeq.load()); }

// ---- Thread list ----------------------------------------------------------

const int kMaxThreads = 256;
pid_t g_tids[kMaxThreads];
char g_dirBuf[16384];

struct KernelDirent {
  uint64_t ino;
  int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

int listThreads() {
  int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int n = 0;
  for (;;) {
    long got = syscall(SYS_getdents64, fd, g_dirBuf, sizeof g_dirBuf);
    if (got <= 0) break;
    for (long pos = 0; pos < got;) {
      const KernelDirent* d = reinterpret_cast<const KernelDirent*>(g_dirBuf + pos);
      pos += d->reclen;
      if (d->name[0] < '0' || d->name[0] > '9' || n >= kMaxThreads) continue;
      long tid = 0;
      for (const char* p = d->name; *p >= '0' && *p <= '9'; ++p) tid = tid * 10 + (*p - '0');
      g_tids[n++] = static_cast<pid_t>(tid);
    }
  }
  close(fd);
  return n;
}

// The thread's name from /proc; empty when it has none.
void threadName(pid_t tid, char* name, size_t size) {
  char path[64];
  AnaCrashText p(path, sizeof path);
  p.text("/proc/self/task/").dec(tid).text("/comm");
  name[0] = '\0';
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ssize_t n = read(fd, name, size - 1);
  close(fd);
  if (n <= 0) return;
  while (n > 0 && (name[n - 1] == '\n' || name[n - 1] == '\0')) --n;
  name[n] = '\0';
}

// ---- Report pieces --------------------------------------------------------

bool listHas(const int16_t* list, int count, int value) {
  for (int i = 0; i < count; ++i) {
    if (list[i] == value) return true;
  }
  return false;
}

void listAdd(int16_t* list, int& count, int value) {
  if (!listHas(list, count, value) && count < static_cast<int>(AnaCrashImages::kMaxImages))
    list[count++] = static_cast<int16_t>(value);
}

// "%-2d %-30s %#010llx %#010llx + %lu", or with the symbolication switch on
// and a symbol found "%-2d %-30s %#010llx %s" with the symbol text.
void frameLine(AnaCrashText& t, int index, const MachImageInfo& image, uint64_t address) {
  char number[24];
  vny_format_decimal(index, number);
  t.padRight(number, 2).ch(' ').padRight(image.shortName, 30).ch(' ').hex10(address).ch(' ');
  if (anaSymbolicateInProcess()) {
    char symbol[100];
    std::memset(symbol, 0, sizeof symbol);
    ana_symbolicate(static_cast<unsigned long>(address), symbol, sizeof symbol);
    if (symbol[0] && std::strncmp(symbol, "<redacted>", 10) != 0) {
      t.text(symbol);
      return;
    }
  }
  t.hex10(image.loadAddress).text(" + ").udec(address - image.loadAddress);
}

void stackFrame(AnaCrashState& s, int image, uint64_t address, const char* line, size_t length) {
  listAdd(s.crashStackImages, s.crashStackImageCount, image);
  s.addresses.udec(address - AnaCrashImages::image(image).loadAddress);
  s.hasAddresses = true;
  s.errorStack.text(line, length).ch('\n');
  s.hasErrorStack = true;
}

void registers(AnaCrashText& t, const mcontext_t& c, int index) {
#if defined(__x86_64__)
  struct Reg {
    const char* name;
    int reg;
  };
  static const Reg kRows[5][4] = {
      {{"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}},
      {{"rdi", REG_RDI}, {"rsi", REG_RSI}, {"rbp", REG_RBP}, {"rsp", REG_RSP}},
      {{" r8", REG_R8}, {" r9", REG_R9}, {"r10", REG_R10}, {"r11", REG_R11}},
      {{"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14}, {"r15", REG_R15}},
      {{"rip", REG_RIP}, {"rfl", REG_EFL}, {"err", REG_ERR}, {"trp", REG_TRAPNO}},
  };
  t.text("\nThread ").udec(static_cast<unsigned>(index)).text(" crashed with X86 Thread State (64-bit):\n");
  for (const auto& row : kRows) {
    for (const Reg& r : row)
      t.text("  ").text(r.name).text(": ").hex(static_cast<uint64_t>(c.gregs[r.reg]), 16);
    t.ch('\n');
  }
  t.ch('\n');
#elif defined(__aarch64__)
  t.text("\nThread ").udec(static_cast<unsigned>(index)).text(" crashed with ARM Thread State (64-bit):\n");
  for (int i = 0; i < 29; ++i) {
    t.text(i < 10 ? "    x" : "   x").dec(i).text(": ").hex(c.regs[i], 16);
    if (i % 4 == 3 || i == 28) t.ch('\n');
  }
  t.text("    fp: ").hex(c.regs[29], 16).text("     lr: ").hex(c.regs[30], 16);
  t.text("     sp: ").hex(c.sp, 16).text("     pc: ").hex(c.pc, 16).ch('\n');
  t.text("  cpsr: ").hex(c.pstate, 8).text("\n\n");
#elif defined(__arm__)
  AnaArm32ThreadState s;
  const unsigned long low[11] = {c.arm_r0, c.arm_r1, c.arm_r2, c.arm_r3, c.arm_r4, c.arm_r5,
                                 c.arm_r6, c.arm_r7, c.arm_r8, c.arm_r9, c.arm_r10};
  for (int i = 0; i < 11; ++i) s.r[i] = static_cast<uint32_t>(low[i]);
  s.r[11] = static_cast<uint32_t>(c.arm_fp);
  s.r[12] = static_cast<uint32_t>(c.arm_ip);
  s.sp = static_cast<uint32_t>(c.arm_sp);
  s.lr = static_cast<uint32_t>(c.arm_lr);
  s.pc = static_cast<uint32_t>(c.arm_pc);
  s.cpsr = static_cast<uint32_t>(c.arm_cpsr);
  anaArm32Registers(t, s, static_cast<unsigned>(index));
#else
  (void)c;
  t.text("\nThread ").udec(static_cast<unsigned>(index)).text(" crashed\n\n");
#endif
}

void imageLine(AnaCrashText& t, const MachImageInfo& image, const char* marker) {
  char uuid[2 * MachImageInfo::kBuildIdSize + 1];
  vny_encode16(image.uuid, image.uuidLength, uuid);
  t.hexPad10(image.loadAddress).text(" - ").hexPad10(image.loadAddress + image.textSize - 1).ch(' ');
  t.text(marker).text(image.shortName).ch(' ').text(image.arch).text(" <").text(uuid).text("> ");
  t.text(image.path).ch('\n');
}

uint64_t g_frames[kAnaMaxFrames];
char g_line[512];

}  // namespace

void anaArm32Registers(AnaCrashText& t, const AnaArm32ThreadState& s, unsigned index) {
  static const char* const kNames[16] = {"    r0", "    r1", "    r2", "    r3", "    r4", "    r5",
                                         "    r6", "    r7", "    r8", "    r9", "   r10", "   r11",
                                         "    ip", "    sp", "    lr", "    pc"};
  const uint32_t values[16] = {s.r[0], s.r[1], s.r[2],  s.r[3],  s.r[4],  s.r[5], s.r[6], s.r[7],
                               s.r[8], s.r[9], s.r[10], s.r[11], s.r[12], s.sp,   s.lr,   s.pc};
  t.text("\nThread ").udec(index).text(" crashed with ARM Thread State:\n");
  for (int i = 0; i < 16; ++i) {
    if (i % 4 != 0) t.ch(' ');
    t.text(kNames[i]).text(": ").hex10(values[i]);
    if (i % 4 == 3) t.ch('\n');
  }
  t.text("  cpsr: ").hex10(s.cpsr).text("\n\n");
}

bool anaThreadStateInstall() {
  if (g_stateInstalled) return true;
  // Above the ones the threads library keeps for itself.
  g_stateSignal = SIGRTMIN + 5;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = vny_thread_state_handler;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  if (sigaction(g_stateSignal, &action, &g_stateSaved) != 0) return false;
  g_stateInstalled = true;
  return true;
}

void anaThreadStateUninstall() {
  if (!g_stateInstalled) return;
  g_stateInstalled = false;
  sigaction(g_stateSignal, &g_stateSaved, nullptr);
}

void generateVNYCrashReport(const mcontext_t* context, const pid_t* keepRunning, int keepRunningCount) {
  AnaCrashState& s = anaCrashState();
  AnaCrashText& log = s.crashlog;
  s.time = nowMs();
  AnaNetworkUtil::setDisAbled();
  const Facts& f = g_facts[g_factsIndex.load()];
  bool facts = g_factsReady.load();

  log.text("Handler:").text(s.handler).ch('\n');
  if (s.hasExp.load()) {
    log.text("objc_exception_name:").text(s.expName).ch('\n');
    log.text("objc_exception_reason:").text(s.expReason).ch('\n');
  }
  if (facts) log.text(f.head);
  {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    log.text("Date/Time: ");
    dateText(log, ts.tv_sec, f.gmtOffset);
    char ms[4] = {static_cast<char>('0' + ts.tv_nsec / 100000000),
                  static_cast<char>('0' + ts.tv_nsec / 10000000 % 10),
                  static_cast<char>('0' + ts.tv_nsec / 1000000 % 10), 0};
    long minutes = f.gmtOffset / 60;
    long zone = minutes / 60 * 100 + minutes % 60;
    log.ch('.').text(ms).ch(' ').ch(zone < 0 ? '-' : '+');
    long magnitude = zone < 0 ? -zone : zone;
    for (long d = 1000; d > 0; d /= 10) log.ch(static_cast<char>('0' + magnitude / d % 10));
    log.ch('\n');
  }
  if (facts) log.text(f.os);

  if (g_analytics) {
    const struct {
      int64_t ms;
      const char* label;
    } times[] = {
        {g_analytics->startTime.load(), "\nSDK start time: "},
        {g_analytics->backGroundTime.load(), "SDK enter background time: "},
        {g_analytics->resumeTime.load(), "SDK resume time: "},
        {g_analytics->serverInitTime.load(), "SDK serverInit time: "},
    };
    for (const auto& t : times) {
      if (t.ms <= 0) continue;
      log.text(t.label);
      dateText(log, t.ms / 1000, f.gmtOffset);
      log.ch('\n');
    }
  }
  if (facts) {
    if (f.serverTimeDelta > 0) log.text("SDK server time delta: ").dec(f.serverTimeDelta / 1000).text(" s\n");
    if (f.appUseTime > 0) log.text("App background time : ").dec(f.appUseTime).text(" ms\n");
    if (f.appAvaTime > 0) log.text("App forground time : ").dec(f.appAvaTime).text(" ms\n");
    int64_t since =
        f.lastRecordTime > 0 ? f.lastRecordTime : (g_analytics ? g_analytics->startTime.load() : 0);
    log.text("last record time delta : ").dec(s.time - since).text(" ms\n");
    log.text(f.idents);
  }

  // The exception's own stack makes the crash stack when there is one.
  if (s.hasExp.load()) {
    for (int i = 0; i < s.expAddressCount; ++i) {
      uint64_t address = s.expAddresses[i] & ~uint64_t(7);
      int image = AnaCrashImages::find(address);
      if (image < 0) {
        warn("WARN: back address not found!!!!!");
        continue;
      }
      AnaCrashText line(g_line, sizeof g_line);
      frameLine(line, i, AnaCrashImages::image(image), address);
      stackFrame(s, image, address, line.data(), line.size());
      listAdd(s.allImages, s.allImageCount, image);
    }
    if (s.hasErrorStack) log.text("\nLast Exception Backtrace :\n").text(s.errorStack.data()).ch('\n');
  }

  log.text("\nException Type: ").text(s.hasType ? s.type : nullptr).ch('\n');
  log.text("Exception Codes: ").text(s.hasError ? s.error : nullptr).text(" at ").text(s.address).ch('\n');

  int threads = listThreads();
  int crashed = -1;
  for (int j = 0; j < threads; ++j) {
    if (g_tids[j] == s.crashThread) {
      crashed = j;
      break;
    }
  }
  AnaCrashText threadText(s.thread, sizeof s.thread);
  threadText.dec(crashed);
  log.text("Crashed Thread: ").dec(crashed).ch('\n');

  pid_t self = anaCurrentTid();
  bool objectCheck = false;
  for (int j = 0; j < threads; ++j) {
    pid_t tid = g_tids[j];
    char name[256];
    threadName(tid, name, sizeof name);
    if (name[0])
      log.text("\nThread ").dec(j).text(" Name : ").text(name).ch('\n');
    else
      log.ch('\n');
    log.text("Thread ").dec(j).text(j == crashed ? " Crashed" : "").text(":\n");

    bool keep = false;
    for (int k = 0; keepRunning && k < keepRunningCount; ++k) keep = keep || keepRunning[k] == tid;
    mcontext_t other;
    bool parked = false;
    const mcontext_t* regs = nullptr;
    if (j == crashed || tid == self) {
      regs = context;
    } else if (!keep && captureThread(tid, other)) {
      parked = true;
      regs = &other;
    }
    ana_backtrace_fetch(regs, g_frames);
    for (int k = 0; k < kAnaMaxFrames && g_frames[k] != 0; ++k) {
      int image = AnaCrashImages::find(g_frames[k]);
      if (image < 0) {
        char hex[24];
        AnaCrashText h(hex, sizeof hex);
        h.hex(g_frames[k], 0);
        warn("WARN: back address ", hex, " not found!!!!!");
        continue;
      }
      AnaCrashText line(g_line, sizeof g_line);
      frameLine(line, k, AnaCrashImages::image(image), g_frames[k]);
      log.text(line.data(), line.size()).ch('\n');
      listAdd(s.allImages, s.allImageCount, image);
      if (j == crashed && !s.hasExp.load()) stackFrame(s, image, g_frames[k], line.data(), line.size());
      if (j == crashed && k == 0 && std::strncmp(AnaCrashImages::image(image).shortName, "libobjc.", 8) == 0)
        objectCheck = true;
    }
    if (parked) releaseThread();
  }

  registers(log, *context, crashed);
  if (objectCheck) {
    AnaThreadRegs regs = ana_regs_of(*context);
    anaObjectCheck(s, regs.arg0, regs.arg1);
  }

  log.text("Binary Images:\n");
  const char* exe = AnaCrashImages::executablePath();
  for (size_t i = 0; i < AnaCrashImages::count(); ++i) {
    const MachImageInfo& image = AnaCrashImages::image(i);
    if (std::strcmp(image.path, exe) == 0) {
      s.appImage = static_cast<int>(i);
      imageLine(log, image, "+");
    } else if (listHas(s.allImages, s.allImageCount, static_cast<int>(i))) {
      imageLine(log, image, " ");
    }
  }
}

}  // namespace vny
