// A write at 0x2c that leaves both arguments in their registers.
#pragma once

extern "C" void vny_objc_fault(const void* receiver, const char* selector);
