// Builds the demo resource set: demores <description folder> <out folder>
// <structure description>...
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/demores/Description.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: demores <description folder> <out folder> [structure descriptions...]\n");
    return 2;
  }
  std::vector<std::string> wyz(argv + 3, argv + argc);
  try {
    demores::buildAll(argv[1], wyz, argv[2]);
  } catch (const demores::Error& e) {
    std::fprintf(stderr, "demores: %s\n", e.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demores: %s\n", e.what());
    return 1;
  }
  return 0;
}
