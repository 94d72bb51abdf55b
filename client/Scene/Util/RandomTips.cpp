#include "client/Scene/Util/RandomTips.h"

#include <string>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Utils/GameRandom.h"

namespace zelframe {

const char* const kLoginResPackage = "LoginRes.pakx";

namespace {

const int kAlignCentre = 1;  // the string item's centred alignment

}  // namespace

RandomTips::RandomTips(orect area) : m_area(area) {
  m_project = m_kit.loadPackage(kLoginResPackage);
  initUI();
  start();
}

RandomTips::~RandomTips() { removeAndDelete(this, m_text); }

void RandomTips::initUI() {
  int w = m_area.ibx - m_area.iax, h = m_area.iby - m_area.iay;
  setPosition(m_area.iax, m_area.iay);
  setSize(w, h);
  m_text = new StringItem(false);
  m_text->setSize(w, h);
  m_text->setFontHeight(h);
  m_text->setAlign(kAlignCentre);
  m_text->setFrontColor(static_cast<int>(kTipColour));
  append(m_text);
  CTableData* table = TableDataSearcher::table(m_project, kTipTable);
  m_count = table ? table->GetRowCount() : 0;
}

void RandomTips::start() {
  if (m_count <= 0) return;
  m_index = GameRandom::below(m_count);
  changeTips(0);
  m_kit.schedule(this, &RandomTips::changeTips, kTipInterval);
}

void RandomTips::changeTips(float) {
  m_index = m_index >= m_count - 1 ? 0 : m_index + 1;
  std::string text;
  TableDataSearcher::searchValue(m_project, kTipTable, kTipIndexColumn, m_index, kTipTextColumn, DTYPE_STRING,
                                 text);
  if (m_text) m_text->setString(text.c_str());
}

}  // namespace zelframe
