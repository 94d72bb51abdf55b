#include "client/Scene/Equipment/EquipUi.h"

#include <algorithm>

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Util/AbstractIcon.h"

namespace zelframe {
namespace equipui {

const char* const kEquipmentPackage = "Equipment.pakx";
const char* const kActionsPackage = "Actions.pakx";

namespace {
const int kColourTableColumn = 1;
const int kOpaqueWhite = -1;
const int kTopQualityKey = 3;
}  // namespace

int tableColour(CProject* project, int row) {
  int colour = kOpaqueWhite;
  if (!TableDataSearcher::searchValue(project, kColourTable, row, kColourTableColumn, DTYPE_INT, colour))
    return kOpaqueWhite;
  return colour;
}

CSprite* copySprite(CProject* project, int id) { return EquipDebrisIcon::getCopySprite(id, project); }

int qualityKey(int quality, int rank) { return std::min(quality + (rank > 0 ? 1 : 0), kTopQualityKey); }

int mainAttribute(const _TEquipmentPara& p) {
  if (p.equipType == 0) return p.equipAttack;
  if (p.equipType == 1) return p.equipDefense;
  return p.equipHP;
}

int typeFrame(int type) { return type == 0 ? 0 : type == 1 ? 2 : 1; }

int attributeFrame(int type) { return type == 0 ? 0 : type == 1 ? 1 : 2; }

EquipFormular* formular() {
  FormularHolder* h = FormularHolder::shareInstance();
  return h ? h->getEquipFormular() : nullptr;
}

}  // namespace equipui
}  // namespace zelframe
