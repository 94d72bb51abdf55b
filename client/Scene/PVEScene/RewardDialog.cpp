#include "client/Scene/PVEScene/RewardDialog.h"

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/PVEScene/PVEController.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {
namespace pve {

namespace {
const int kRewardLayoutLayer = 0;
const int kRewardNameAlign = 1;
}  // namespace

RewardDialog::RewardDialog(StageModel* stage) : m_stage(stage) {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  loadMapScene(kScene);
  int colour = 0;
  TableDataSearcher::searchValue(getProject(), kColourTable, kColourRow, kColourColumn, DTYPE_INT, colour);
  for (int i = 0; m_stage && i < kShown && i < m_stage->getDropPropSize(); ++i) {
    PropInfo* p = m_stage->getDropPropInfo(i);
    CABase* place = getBaseInLayout(kRewardLayoutLayer, kFirstIcon + i);
    if (!p || !place) continue;
    orect r(place->getX(), place->getY(), place->getX() + place->getWidth(),
            place->getY() + place->getHeight());
    IconBuilder::createSimpleIcon(this, r, p->id, p->quality, p->type, p->count, -1);
    if (CABase* n = getBaseInLayout(kRewardLayoutLayer, kFirstIcon + i + kNameOffset)) {
      orect nr(n->getX(), n->getY(), n->getX() + n->getWidth(), n->getY() + n->getHeight());
      StringItemUtils::appendString(this, p->name, nr, colour, kRewardNameAlign, true);
    }
  }
  CScene* scene = getScene();
  if (CABase* claim = scene ? scene->GetSprite(kClaimSprite) : nullptr)
    claim->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&RewardDialog::confirm));
  if (CABase* close = scene ? scene->GetSprite(kCloseSprite) : nullptr)
    close->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&RewardDialog::closeDialog));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&RewardDialog::closeDialog), kBackKey);
}

RewardDialog::~RewardDialog() { removeAll(); }

bool RewardDialog::confirm(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_stage) PVEController::sendPVEFightMsg(m_stage->id);
  dispose();
  return true;
}

bool RewardDialog::closeDialog(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

}  // namespace pve
}  // namespace zelframe
