// Names of signals and of their codes. Safe inside a signal handler: no
// allocation, no locale, no stdio.
#pragma once
#include <signal.h>

namespace vny {

// Points name at buffer and code at buffer + 15, writes the signal number
// and the code there as decimal text, then replaces each by its table name
// when there is one. buffer holds 32 bytes.
void map_sig_name(const siginfo_t* info, char* buffer, const char*& name, const char*& code);
// Sets name to the table name of the signal, else leaves it.
void map_sig_name2(int signal, const char*& name);
// Sets name to the table name of the pair, else leaves it.
void map_sig_code2(int signal, int code, const char*& name);

// Decimal text of value into text (room for 21 bytes); the end.
char* vny_format_decimal(long long value, char* text);

}  // namespace vny
