#include "client/Scene/Icon/HeroCardIcon.h"

#include <cstdio>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"

namespace zelframe {

namespace {
constexpr int kLayoutLayer = 0;
constexpr int kCardKeyColumn = 0;
constexpr size_t kCardNumberBuffer = 64;

CAction* jobFrame(CSprite* sprite, int profession) {
  return sprite ? copyAction(HeroFactory::makeJobIcon(sprite, profession), sprite->getProject()) : nullptr;
}

CAction* rankFrame(CSprite* sprite, int rank) {
  return sprite ? copyAction(HeroFactory::makeRankIcon(sprite, rank), sprite->getProject()) : nullptr;
}

orect rectOf(Component* c) {
  if (!c) return orect(0, 0, 0, 0);
  return orect(c->getX(), c->getY(), c->getX() + c->getWidth(), c->getY() + c->getHeight());
}
}  // namespace

HeroCardIcon::HeroCardIcon(StudioWindow* owner, StudioWindow* layout, const THeroHeadCardParam& card)
    : AbstractIcon(nullptr, card.iconID, card.category, card.level, card.evolutionLevel),
      m_owner(owner),
      m_layout(layout),
      m_card(card) {
  init();
}

HeroCardIcon::~HeroCardIcon() {
  removeAndDelete(this, m_border);
  removeAndDelete(this, m_job);
  removeAndDelete(this, m_quality);
  removeAndDelete(this, m_rankBadge);
  removeAndDelete(this, m_stats);
  for (CSprite*& label : m_labels) removeAndDelete(this, label);
  for (StringItem*& value : m_values) removeAndDelete(this, value);
  for (StringItem*& preview : m_previews) removeAndDelete(this, preview);
  removeAndDelete(this, m_plate);
  removeAndDelete(this, m_levelText);
}

CABase* HeroCardIcon::element(int id) const {
  return m_layout ? m_layout->getBaseInLayout(kLayoutLayer, id) : nullptr;
}

CSprite* HeroCardIcon::sprite(int id) const { return packageSprite(m_characters, id); }

int HeroCardIcon::rankValue() const {
  return m_card.hasPreview ? m_card.evolutionLevelPreview : m_card.evolutionLevel;
}

void HeroCardIcon::place(Component* part, int elementId) {
  if (CABase* e = element(elementId)) part->setPosition(e->getX(), e->getY());
}

void HeroCardIcon::init() {
  if (m_layout) setSize(m_layout->getWidth(), m_layout->getHeight());
  setHead(sprite(kBorderSprite));
  if (m_card.level >= 0) setLevel();
  if (m_card.profession >= 0) setJob(sprite(kJobSprite));
  if (m_card.attack >= 0 || m_card.blood >= 0 || m_card.defence >= 0) setBloodAttackDefence();
  setQuality(sprite(kQualitySprite), sprite(kRankSprite));
}

void HeroCardIcon::setHead(CSprite* borderSprite) {
  const bool raise = rankValue() > 0;
  CABase* frame = element(kPictureElement);
  if (!m_picture) {
    m_picture = searchTableByColumn(m_characters, kHeroTable, m_card.iconID, kCardKeyColumn, kCardColumn);
    if (m_picture) {
      const int w = m_picture->getWidth(), h = m_picture->getHeight();
      if (frame && w > 0 && h > 0) {
        m_picture->setScaleCenter(0, 0);
        m_picture->setScaleX((float)frame->getWidth() / (float)w);
        m_picture->setScaleY((float)frame->getHeight() / (float)h);
      }
      append(m_picture);
      if (m_owner)
        m_owner->addToRecycleList(m_picture);
      else
        addToRecycleList(m_picture);
    }
  }
  const int borderIndex = m_border ? getComponentIndexOf(m_border) : -1;
  removeAndDelete(this, m_border);
  m_border = copyQualityFrame(borderSprite, m_card.category, raise);
  if (m_border) {
    m_border->setFocusable(false);
    if (borderIndex >= 0)
      insert(m_border, borderIndex);
    else
      append(m_border);
    place(m_border, kPictureElement);
  }
  if (m_picture) place(m_picture, kPictureElement);
}

void HeroCardIcon::setLevel() {
  const bool raise = rankValue() > 0;
  removeAndDelete(this, m_plate);
  m_plate = copyQualityFrame(sprite(kPlateSprite), m_card.category, raise);
  if (m_plate) {
    append(m_plate);
    place(m_plate, kPlateElement);
  }
  removeAndDelete(this, m_levelText);
  CSprite* digits = HeroFactory::makeLeveNumberSprite(m_characters, m_card.category, raise);
  if (!digits) return;
  m_levelText = new ImageText(kIconDigits, digits);
  m_levelText->setAlign(ImageText::ALIGN_LEFT);
  m_levelText->setFocusable(false);
  char buf[kCardNumberBuffer];
  snprintf(buf, sizeof buf, "%d", m_card.level);
  m_levelText->setString(buf);
  append(m_levelText);
  if (m_plate)
    m_levelText->setPosition(m_plate->getX() + (m_plate->getWidth() - m_levelText->getWidth()) / 2,
                             m_plate->getY() + (m_plate->getHeight() - m_levelText->getHeight()) / 2);
}

void HeroCardIcon::setJob(CSprite* jobSprite) {
  removeAndDelete(this, m_job);
  m_job = jobFrame(jobSprite, m_card.profession);
  if (!m_job) return;
  m_job->setFocusable(false);
  append(m_job);
  place(m_job, kJobElement);
}

void HeroCardIcon::setBloodAttackDefence() {
  if (!m_stats) {
    if (CSprite* panel = sprite(kStatsSprite)) {
      m_stats = new CSprite(m_characters);
      m_stats->CopyFrom(panel);
      append(m_stats);
      place(m_stats, kStatsElement);
    }
  }
  const int valueElements[3] = {kHpElement, kAttackElement, kDefenceElement};
  const int labelSprites[3] = {kHpLabelSprite, kAttackLabelSprite, kDefenceLabelSprite};
  const int values[3] = {m_card.blood, m_card.attack, m_card.defence};
  for (int i = 0; i < 3; i++) {
    CABase* e = element(valueElements[i]);
    if (!m_labels[i] && e) {
      if (CSprite* label = sprite(labelSprites[i])) {
        m_labels[i] = new CSprite(m_characters);
        m_labels[i]->CopyFrom(label);
        append(m_labels[i]);
        // Right edge on the value's left, centred on its height.
        m_labels[i]->setPosition(e->getX() - m_labels[i]->getWidth(),
                                 e->getY() + (e->getHeight() - m_labels[i]->getHeight()) / 2);
      }
    }
    removeAndDelete(this, m_values[i]);
    if (!e) continue;
    char buf[kCardNumberBuffer];
    snprintf(buf, sizeof buf, "%d", values[i]);
    m_values[i] =
        HeroFactory::makeSingleStrokeText(e, buf, kValueColour, kValueStrokeColour, kValueStrokeWidth);
    append(m_values[i]);
  }
}

std::string HeroCardIcon::makePreviewString(int v) { return (v >= 0 ? "(+" : "(") + std::to_string(v) + ")"; }

void HeroCardIcon::setBloodAttackDefencePreview() {
  if (!m_card.hasPreview) return;
  const int elements[3] = {kHpPreviewElement, kAttackPreviewElement, kDefencePreviewElement};
  const int values[3] = {m_card.bloodPreview, m_card.attackPreview, m_card.defencePreview};
  for (int i = 0; i < 3; i++) {
    removeAndDelete(this, m_previews[i]);
    CABase* e = element(elements[i]);
    if (!e) continue;
    m_previews[i] = HeroFactory::makeSingleStrokeText(e, makePreviewString(values[i]).c_str(), kPreviewColour,
                                                      kValueStrokeColour, kValueStrokeWidth);
    append(m_previews[i]);
  }
}

void HeroCardIcon::clearPreview() {
  for (StringItem*& preview : m_previews) removeAndDelete(this, preview);
}

void HeroCardIcon::update(const THeroHeadCardParam& card) {
  m_card = card;
  setHead(sprite(kBorderSprite));
  if (m_card.level >= 0) setLevel();
  setQuality(sprite(kQualitySprite), sprite(kRankSprite));
  setBloodAttackDefence();
  setBloodAttackDefencePreview();
}

void HeroCardIcon::updateForEvolve(const THeroHeadCardParam& card) {
  m_card = card;
  setHead(sprite(kBorderSprite));
  if (m_card.level >= 0) setLevel();
  setQuality(sprite(kQualitySprite), sprite(kPreviewRankSprite));
  setBloodAttackDefencePreview();
}

void HeroCardIcon::updateAttribute(const THeroHeadCardParam& card) {
  m_card = card;
  setBloodAttackDefence();
}

orect HeroCardIcon::getBloodRect() const { return rectOf(m_values[0]); }
orect HeroCardIcon::getAttackRect() const { return rectOf(m_values[1]); }
orect HeroCardIcon::getDefenceRect() const { return rectOf(m_values[2]); }

void HeroCardIcon::setQuality(CSprite* qualitySprite, CSprite* rankSprite) {
  const int rank = rankValue();
  removeAndDelete(this, m_quality);
  if (qualitySprite) m_quality = copyQualityFrame(qualitySprite, m_card.category, rank > 0);
  if (m_quality) {
    append(m_quality);
    place(m_quality, kQualityElement);
  }
  removeAndDelete(this, m_rankBadge);
  if (rank > 0 && m_quality) m_rankBadge = rankFrame(rankSprite, rank);
  if (m_rankBadge) {
    append(m_rankBadge);
    place(m_rankBadge, kRankElement);
  }
}

}  // namespace zelframe
