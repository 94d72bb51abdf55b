// Layout and first paint of a 200-line rich text with mixed mark-up
// (colours, sizes, outline, shadow, underline) on the software renderer.
#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "bench_report.h"

namespace {

std::string buildText() {
  const char* tags[] = {
      "[meta fontColor=\"0xff3020\" fontSize=\"24\"/]",
      "[meta fontColor=\"0x20ff30\" strokeColor=\"0xff000000\"/]",
      "[meta fontSize=\"18\" underlineColor=\"0xffffff00\"/]",
      "[meta shadeColor=\"0xff000000\" shadeBorder=\"2\" fontBold=\"true\"/]",
  };
  const std::string zh = ZAduzev::G_CodeConverter::toGbk("主公，今日军情如下：粮草充足，兵马");
  std::string text;
  for (int i = 0; i < 200; i++) {
    text += tags[i % 4];
    text += zh + std::to_string(i) + " units ready\n";
  }
  return text;
}

double layoutAndPaint(const std::string& text) {
  auto t0 = std::chrono::steady_clock::now();
  zelframe::StringItem item;
  item.setSize(600, 0);
  item.setString(text.c_str(), 0, true);
  zelGlLoadIdentity();
  item.draw();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  if (!zelbench::wanted("richtext-layout")) return 0;
  zelframe::HeadlessGL gl;
  if (!gl.create(640, 1024)) {
    fprintf(stderr, "richtext_layout: %s\n", gl.error().c_str());
    return 1;
  }
  setViewWidth(640);
  setViewHeight(1024);
  initGUIEnv(640, 1024, 0, 0);
  const std::string text = buildText();
  layoutAndPaint(text);  // warm the width caches and the font
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) times.push_back(layoutAndPaint(text));
  std::sort(times.begin(), times.end());
  zelbench::report("richtext-layout", times[times.size() / 2], "ms");
  return 0;
}
