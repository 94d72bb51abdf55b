#include "client/Scene/TerritoryScene/ACastleScene.h"

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"

namespace zelframe {

namespace {
const int kUtilCityTable = 0, kCityDescription = 5;
const int kBackTable = 5, kBackAction = 1;
}  // namespace

std::string TerritoryUtil::searchCityDescription(CProject* project, int cityId) {
  std::string text;
  if (project)
    TableDataSearcher::searchValue(project, kUtilCityTable, 0, cityId, kCityDescription, DTYPE_STRING, text);
  return text;
}

CAction* TerritoryUtil::searchCityBack(CProject* project, int cityKind) {
  if (!project) return nullptr;
  return TableDataSearcher::searchComponent<CAction>(project, kBackTable, 0, cityKind, kBackAction,
                                                     ATYPE_ACTION);
}

}  // namespace zelframe
