#include "client/Scene/LordScene/BeautyComm.h"

#include <algorithm>
#include <sstream>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {

const float kBeautyNoBuff = -1.0f;

const GameDBConfigProto::THarem* beautyRow(int haremId) {
  DBSearcher* db = DBSearcher::sharedInstance();
  return db ? db->searchHarem(haremId) : nullptr;
}

}  // namespace

BeautyComm::BeautyComm() { m_lord = m_kit.loadPackage(kPackage); }

BeautyComm::~BeautyComm() {
  removeAll();
  delete m_icon;
  delete m_text;
  delete m_glyphs;
}

void BeautyComm::setBeautySprite(CSprite* sprite, int haremId) {
  const GameDBConfigProto::THarem* row = beautyRow(haremId);
  if (!row || !sprite) return;
  const int frame = row->iImage - 1;
  if (frame >= 0 && frame < sprite->GetActionCount()) sprite->SetSubIndex(frame);
}

float BeautyComm::getBeautyBufferNum(const GameDBConfigProto::THarem& row) {
  for (int id : {row.iBuffID1, row.iBuffID2, row.iBuffID3, row.iBuffID4}) {
    if (id < 1) continue;
    DBSearcher* db = DBSearcher::sharedInstance();
    const GameDBConfigProto::TBuff* buff = db ? db->searchBuf(id) : nullptr;
    return buff ? buff->fValue : kBeautyNoBuff;
  }
  return kBeautyNoBuff;
}

std::string BeautyComm::bufferText(float value) {
  if (value < 0) return std::string();
  const float percent = value * 100.0f;
  std::ostringstream out;
  out << static_cast<double>(percent) << "%";
  return out.str();
}

CSprite* BeautyComm::getCopySprite(CProject* project, int id) { return copyPackageSprite(project, id); }

BeautyComm* BeautyComm::createBeautyBufferDesc(int haremId, bool useGiven, float value) {
  auto* desc = new BeautyComm();
  const GameDBConfigProto::THarem* row = beautyRow(haremId);
  if (!row || !desc->m_lord) return desc;
  auto* icon = TableDataSearcher::searchComponent<CAction>(
      desc->m_lord, kBuffIconTable, kBuffIconKeyColumn, row->iBuffIcon, kBuffIconValueColumn, ATYPE_ACTION);
  if (!icon) return desc;
  auto* iconCopy = new CAction(desc->m_lord);
  iconCopy->CopyFrom(icon);
  desc->m_icon = iconCopy;
  const std::string text = bufferText(useGiven ? value : getBeautyBufferNum(*row));
  int textW = 0, textH = 0;
  if (!text.empty()) {
    desc->m_glyphs = getCopySprite(desc->m_lord, kBuffGlyphSprite);
    if (desc->m_glyphs) {
      auto* figure = new ImageText(kBuffCharset, desc->m_glyphs);
      figure->setCharSpace(kBuffCharSpace);
      figure->setString(text.c_str());
      figure->setFocusable(false);
      desc->m_text = figure;
      textW = figure->getWidth();
      textH = figure->getHeight();
    }
  }
  const int iconW = iconCopy->getWidth(), iconH = iconCopy->getHeight();
  const int height = std::max(iconH, textH);
  desc->setSize(iconW + textW, height);
  // The copy keeps the package's own offset: it is drawn from its origin.
  iconCopy->setPosition(0, (height - iconH) / 2);
  desc->append(iconCopy);
  if (desc->m_text) {
    desc->m_text->setPosition(iconW, (height - textH) / 2);
    desc->append(desc->m_text);
  }
  return desc;
}

}  // namespace zelframe
