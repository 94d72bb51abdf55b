// Writes every registered screen to <out>/<name>.png (out/screens by
// default): screens [--out DIR] [--list] [--texts] [name...]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/screens/Stage.h"

int main(int argc, char** argv) {
  std::string out = "out/screens";
  std::vector<std::string> names;
  bool texts = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--texts") {
      texts = true;
    } else if (a == "--list") {
      for (const screens::Screen& s : screens::registeredScreens()) std::printf("%s\n", s.name.c_str());
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: screens [--out DIR] [--list] [--texts] [name...]\n");
      return 2;
    } else {
      names.push_back(a);
    }
  }
  if (names.empty())
    for (const screens::Screen& s : screens::registeredScreens()) names.push_back(s.name);
  std::filesystem::create_directories(out);
  int failed = 0, textFaults = 0;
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
    // A frame all of one colour is most likely a screen that drew nothing.
    const std::vector<uint8_t>& px = stage.pixels();
    bool flat = true;
    for (size_t p = 4; p < px.size() && flat; p += 4)
      flat = std::equal(px.begin(), px.begin() + 4, px.begin() + p);
    std::printf("screens: %s%s\n", path.c_str(), flat ? " (all of one colour: nothing drawn?)" : "");
    if (texts)
      for (const std::string& t : stage.texts()) std::printf("  %s\n", t.c_str());
    // A text that reads wrong fails the run: the PNG stays to be looked at.
    for (const std::string& fault : stage.textFaults()) {
      std::fprintf(stderr, "screens: %s: a text %s\n", name.c_str(), fault.c_str());
      ++textFaults;
    }
  }
  if (textFaults) std::fprintf(stderr, "screens: %d texts read wrong\n", textFaults);
  return failed || textFaults ? 1 : 0;
}
