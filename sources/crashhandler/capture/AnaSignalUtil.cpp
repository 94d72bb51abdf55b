#include "sources/crashhandler/capture/AnaSignalUtil.h"

namespace vny {

namespace {

struct SigName {
  int signal;
  const char* name;
};
struct SigCode {
  int signal;
  int code;
  const char* name;
};

// Searched from the top: 6 is "SIGABRT", never "SIGIOT". The numbers are
// those the reports have always carried, whatever this system calls them.
const SigName kSigNames[] = {
    {1, "SIGHUP"},   {2, "SIGINT"},   {3, "SIGQUIT"},    {4, "SIGILL"},   {5, "SIGTRAP"},   {6, "SIGABRT"},
    {6, "SIGIOT"},   {7, "SIGEMT"},   {8, "SIGFPE"},     {9, "SIGKILL"},  {10, "SIGBUS"},   {11, "SIGSEGV"},
    {12, "SIGSYS"},  {13, "SIGPIPE"}, {14, "SIGALRM"},   {15, "SIGTERM"}, {16, "SIGURG"},   {17, "SIGSTOP"},
    {18, "SIGTSTP"}, {19, "SIGCONT"}, {20, "SIGCHLD"},   {21, "SIGTTIN"}, {22, "SIGTTOU"},  {23, "SIGIO"},
    {24, "SIGXCPU"}, {25, "SIGXFSZ"}, {26, "SIGVTALRM"}, {27, "SIGPROF"}, {28, "SIGWINCH"}, {29, "SIGINFO"},
    {30, "SIGUSR1"}, {31, "SIGUSR2"},
};

const SigCode kSigCodes[] = {
    {4, 0, "ILL_NOOP"},     {4, 1, "ILL_ILLOPC"}, {4, 2, "ILL_ILLTRP"},  {4, 3, "ILL_PRVOPC"},
    {4, 4, "ILL_ILLOPN"},   {4, 5, "ILL_ILLADR"}, {4, 6, "ILL_PRVREG"},  {4, 7, "ILL_COPROC"},
    {4, 8, "ILL_BADSTK"},   {8, 0, "FPE_NOOP"},   {8, 1, "FPE_FLTDIV"},  {8, 2, "FPE_FLTOVF"},
    {8, 3, "FPE_FLTUND"},   {8, 4, "FPE_FLTRES"}, {8, 5, "FPE_FLTINV"},  {8, 6, "FPE_FLTSUB"},
    {8, 7, "FPE_INTDIV"},   {8, 8, "FPE_INTOVF"}, {11, 0, "SEGV_NOOP"},  {11, 1, "SEGV_MAPERR"},
    {11, 2, "SEGV_ACCERR"}, {10, 0, "BUS_NOOP"},  {10, 1, "BUS_ADRALN"}, {10, 2, "BUS_ADRERR"},
    {10, 3, "BUS_OBJERR"},  {5, 1, "TRAP_BRKPT"}, {5, 2, "TRAP_TRACE"},
};

}  // namespace

char* vny_format_decimal(long long value, char* text) {
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *text++ = '-';
  while (n > 0) *text++ = digits[--n];
  *text = '\0';
  return text;
}

void map_sig_name2(int signal, const char*& name) {
  for (const SigName& row : kSigNames) {
    if (row.signal == signal) {
      name = row.name;
      return;
    }
  }
}

void map_sig_code2(int signal, int code, const char*& name) {
  for (const SigCode& row : kSigCodes) {
    if (row.signal == signal && row.code == code) {
      name = row.name;
      return;
    }
  }
}

void map_sig_name(const siginfo_t* info, char* buffer, const char*& name, const char*& code) {
  name = buffer;
  code = buffer + 15;
  vny_format_decimal(info->si_signo, buffer);
  vny_format_decimal(info->si_code, buffer + 15);
  map_sig_name2(info->si_signo, name);
  map_sig_code2(info->si_signo, info->si_code, code);
}

}  // namespace vny
