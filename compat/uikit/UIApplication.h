// Stand-in for the application object's URL services: which URL schemes other
// installed applications answer, and a record of every URL handed over to be
// opened. Linux has no launch services, so the installed applications are a
// list fed in by the platform layer (from its setting) or by tests.
#pragma once
#include <string>
#include <vector>

class UIApplication {
 public:
  static UIApplication* sharedApplication();

  // True when some application answers the URL's scheme: one of the
  // installed schemes, or "http"/"https", which the browser always takes.
  bool canOpenURL(const std::string& url) const;
  // Hands the URL over when it can be opened; the URL is recorded then.
  // False (nothing recorded) when no application answers it.
  bool openURL(const std::string& url);

  // The schemes answered by installed applications (replaces the list;
  // compared without regard to case, as URL schemes are).
  void setInstalledSchemes(const std::vector<std::string>& schemes);
  std::vector<std::string> installedSchemes() const;

  // Test hooks: every URL opened so far, oldest first, and a reset.
  std::vector<std::string> openedURLs() const;
  void clearOpenedURLs();

  // The scheme of a URL text in lower case ("" when the text has none):
  // a letter, then letters, digits, '+', '-' or '.', up to the first ':'.
  static std::string schemeOfURL(const std::string& url);

 private:
  UIApplication() = default;
};
