#include "client/Scene/Icon/EquipIcon.h"

#include <cstdio>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {
const char* const kEquipmentPackage = "Equipment.pakx";
constexpr int kKeyColumn = 1, kValueColumn = 0;
constexpr size_t kEquipNumberBuffer = 64;
// A fragment shows the piece it composes into as new: level 1, no rank.
constexpr int kComposedLevel = 1, kComposedRank = 0;
// The fragment count: a band across the lower part of the icon.
constexpr float kCountWidthShare = 0.85f, kCountTopShare = 0.68f;
constexpr int kCountHeightDivisor = 5;
constexpr int kCountCharSpace = -2;
const char* const kPressEffect = "Effect/press.ogg";

EquipDebrisIcon::DetailHook& detailHook() {
  static EquipDebrisIcon::DetailHook hook;
  return hook;
}
}  // namespace

// ---- EquipIcon --------------------------------------------------------------------

EquipIcon::EquipIcon(const char* name, int iconId, int quality, int level, int rank)
    : AbstractIcon(name, iconId, quality, level, rank) {}

EquipIcon::~EquipIcon() { removeAndDelete(this, m_layer); }

CProject* EquipIcon::loadProject() { return ownPackage(kEquipmentPackage); }

int EquipIcon::qualityStep() const { return iconQualityStep(m_quality, m_extra > 0); }

int EquipIcon::getIconNumSpriteIdByCategory(int quality, int rank) {
  const int step = iconQualityStep(quality, rank > 0);
  if (!m_characters || step < 0) return 0;
  return digitSpriteObject(step);
}

void EquipIcon::init(const orect* rect) {
  const int w = rect ? rect->getw() : 0, h = rect ? rect->geth() : 0;
  setSize(w, h);
  removeAndDelete(this, m_layer);
  m_content = nullptr;
  m_plate = m_border = nullptr;
  CProject* project = loadProject();
  const int step = qualityStep();
  CAction* picture = searchTableByColumn(project, kPictureTable, m_iconId, kKeyColumn, kValueColumn);
  CAction* plate = searchTableByColumn(project, kPlateTable, step, kKeyColumn, kValueColumn);
  CAction* border = searchTableByColumn(project, kBorderTable, step, kKeyColumn, kValueColumn);
  if (!picture || !plate || !border) {  // a piece without all three shows nothing
    delete picture;
    delete plate;
    delete border;
    return;
  }
  m_layer = new Component();
  m_layer->initBound(0, 0, w, h);
  centreIn(border, w, h);
  centreIn(picture, w, h);
  plate->setPosition(0, 0);
  m_layer->append(picture);
  m_layer->append(border);
  m_layer->append(plate);  // on top
  m_layer->addToRecycleList(picture);
  m_layer->addToRecycleList(border);
  m_layer->addToRecycleList(plate);
  append(m_layer);
  m_content = m_layer;
  m_plate = plate;
  m_border = border;
  if (m_level == -1)
    plate->setVisible(false);
  else
    setLevel(m_level);
}

void EquipIcon::setLevel(int level) {
  m_level = level;
  if (!m_levelText) {
    CSprite* digits = packageSprite(m_characters, digitSpriteObject(qualityStep()));
    if (!digits) return;
    m_levelText = new ImageText(kIconDigits, digits);
    m_levelText->setAlign(ImageText::ALIGN_CENTER);
    m_levelText->setString("00");
    m_levelText->setFocusable(false);
    append(m_levelText);
    addToRecycleList(m_levelText);
  }
  char buf[kEquipNumberBuffer];
  snprintf(buf, sizeof buf, "%d", level);
  m_levelText->setString(buf);
  if (m_plate) {
    m_levelText->setWidth(m_plate->getWidth());
    m_levelText->setPosition(m_plate->getX() + (m_plate->getWidth() - m_levelText->getWidth()) / 2,
                             m_plate->getY() + (m_plate->getHeight() - m_levelText->getHeight()) / 2);
  }
}

// ---- EquipDebrisIcon ----------------------------------------------------------------

void EquipDebrisIcon::setDetailHook(DetailHook hook) { detailHook() = std::move(hook); }

EquipDebrisIcon::EquipDebrisIcon()
    : EquipIcon("", -1, -1, -1, -1), m_equipment(takePackage(kEquipmentPackage)) {}

EquipDebrisIcon::~EquipDebrisIcon() {
  if (m_equipment) releasePackage(kEquipmentPackage);
}

CSprite* EquipDebrisIcon::getCopySprite(int objectId, CProject* project) {
  auto* copy = new CSprite(project);
  if (CSprite* source = packageSprite(project, objectId)) copy->CopyFrom(source);
  return copy;
}

void EquipDebrisIcon::init(int debrisId, int count, const orect& rect) {
  DBSearcher* tables = DBSearcher::sharedInstance();
  // Rows are borrowed until the next look-up: take what is needed at once.
  const GameDBConfigProto::TEquipDebris* debris = tables->searchEquipDebris(debrisId);
  if (!debris) return;
  const int quality = debris->iQuality, equipId = debris->iEquipID;
  _TEquipmentPara piece;
  if (!EquipModel::searchEquipDetailById(piece, equipId, kComposedLevel, kComposedRank)) return;
  m_equip = piece;
  m_iconId = piece.equipIconID;
  m_quality = quality;
  EquipIcon::init(&rect);

  CSprite* mark = getCopySprite(kMarkSprite, loadProject());
  append(mark);
  addToRecycleList(mark);
  if (m_showDetail)
    registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&EquipDebrisIcon::onDebrisIconClick));

  if (count <= 0) return;
  CSprite* digits = packageSprite(m_characters, getIconNumSpriteIdByCategory(quality, -1));
  if (!digits) return;
  m_countText = new ImageText(kIconDigits, digits);
  m_countText->setCharSpace(kCountCharSpace);
  char buf[kEquipNumberBuffer];
  snprintf(buf, sizeof buf, "x%d", count);
  m_countText->setString(buf);
  const int w = rect.getw(), h = rect.geth();
  m_countText->setSize((int)(kCountWidthShare * (float)w), h / kCountHeightDivisor);
  m_countText->setPosition(0, (int)(kCountTopShare * (float)h));
  m_countText->setAlign(ImageText::ALIGN_RIGHT);
  m_countText->setFocusable(false);
  append(m_countText);
  addToRecycleList(m_countText);
}

bool EquipDebrisIcon::onDebrisIconClick(ZelNode*, ZelNode*) {
  PLAY_EFFECT(kPressEffect);
  // The piece may have left the tables since the icon was laid out.
  if (!DBSearcher::sharedInstance()->searchEquip(m_equip.equipId)) return true;
  openDetail(m_equip);
  return true;
}

void EquipDebrisIcon::openDetail(const _TEquipmentPara& equip) {
  // Copies: the dialog may close the opener's screen, or replace the hook.
  const DetailHook hook = detailHook();
  const _TEquipmentPara piece = equip;
  if (hook) hook(piece);
}

}  // namespace zelframe
