// Base of the city panels beside the territory map, and the look-ups into
// the territory package they share.
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"

namespace zelframe {

class CAction;
class CProject;

class ACastleScene : public StudioWindow {
 public:
  // Refreshes the panel when it shows that city; see the panels.
  virtual int updateCastle(int cityId) = 0;
};

class TerritoryUtil {
 public:
  // Column 5 of the city's row of table 0 (GBK); empty without one.
  static std::string searchCityDescription(CProject* project, int cityId);
  // The animation column 1 of the kind's row of table 5 names, or null.
  static CAction* searchCityBack(CProject* project, int cityKind);
};

}  // namespace zelframe
