// Writes every registered screen to <out>/<name>.png (out/screens by
// default): screens [--out DIR] [name...]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/screens/Stage.h"

int main(int argc, char** argv) {
  std::string out = "out/screens";
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: screens [--out DIR] [name...]\n");
      return 2;
    } else {
      names.push_back(a);
    }
  }
  if (names.empty())
    for (const screens::Screen& s : screens::registeredScreens()) names.push_back(s.name);
  std::filesystem::create_directories(out);
  int failed = 0;
  for (const std::string& name : names) {
    screens::Stage stage;
    std::string error;
    std::string path = out + "/" + name + ".png";
    if (!screens::renderScreen(name, stage, &error) || !stage.writePNG(path)) {
      std::fprintf(stderr, "screens: %s: %s\n", name.c_str(),
                   error.empty() ? "cannot write the PNG" : error.c_str());
      ++failed;
      continue;
    }
    std::printf("screens: %s\n", path.c_str());
  }
  return failed ? 1 : 0;
}
