// Writes every registered screen to <out>/<name>.png (out/screens by
// default): screens [--out DIR] [--list] [--texts] [name...]; with --taps it
// taps every control of each screen once instead and names the silent taps.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/screens/Stage.h"
#include "tools/screens/TapAudit.h"

namespace {

// Each tap with what it did; the silent ones fail the run.
int tapAll(const std::vector<std::string>& names) {
  int silent = 0, failed = 0, tapped = 0;
  for (const std::string& name : names) {
    std::vector<screens::TapResult> results;
    std::string error;
    auto print = [&](const screens::TapResult& r) {
      if (!r.reached) return;
      ++tapped;
      std::string what;
      for (const std::string& s : r.responses) what += (what.empty() ? "" : "; ") + s;
      if (r.silent()) ++silent;
      std::printf("%s %s%s%s\n", r.silent() ? "silent:" : "tap:", screens::describeTap(name, r).c_str(),
                  what.empty() ? "" : ": ", what.c_str());
      std::fflush(stdout);
    };
    if (!screens::auditTaps(name, results, &error, print)) {
      std::fprintf(stderr, "screens: %s: %s\n", name.c_str(), error.c_str());
      ++failed;
    }
  }
  std::printf("screens: %d taps on %zu screens, %d silent\n", tapped, names.size(), silent);
  return failed || silent ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "out/screens";
  std::vector<std::string> names;
  bool texts = false, taps = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--texts") {
      texts = true;
    } else if (a == "--taps") {
      taps = true;
    } else if (a == "--list") {
      for (const screens::Screen& s : screens::registeredScreens()) std::printf("%s\n", s.name.c_str());
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: screens [--out DIR] [--list] [--texts] [--taps] [name...]\n");
      return 2;
    } else {
      names.push_back(a);
    }
  }
  if (names.empty())
    for (const screens::Screen& s : screens::registeredScreens()) names.push_back(s.name);
  if (taps) return tapAll(names);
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
