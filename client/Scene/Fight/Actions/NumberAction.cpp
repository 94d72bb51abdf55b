#include "client/Scene/Fight/Actions/NumberAction.h"

#include "ZEL_Framework/framework/item/core/ComponentLife.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/ImageNumber.h"

namespace zelframe {

namespace {
const char* const kFightResPackage = "FightRes.pakx";
}

NumberAction::NumberAction() : m_held(kFightResPackage), m_project(m_held.project()) {}

NumberAction::~NumberAction() { dropNumber(); }

void NumberAction::dropNumber() {
  if (m_popUp) m_popUp->release();
  m_popUp = nullptr;
  if (m_image) {
    // A layer whose teardown began drops its children itself.
    if (zcComponentIsLive(m_layer, m_layerID)) m_layer->remove(m_image);
    delete m_image;
  }
  m_image = nullptr;
}

int NumberAction::glyphSprite(int number, bool critical) {
  return kDamageSprite + (number > 0 ? 1 : 0) + (critical ? 2 : 0);
}

NumberAction* NumberAction::create(float duration, Component* layer, const int& number,
                                   const opoint& position, const osize& size, bool critical, bool unused) {
  NumberAction* a = new NumberAction();
  a->initWithDuration(duration, layer, number, position, size, critical, unused);
  return a;
}

bool NumberAction::initWithDuration(float duration, Component* layer, const int& number,
                                    const opoint& position, const osize& size, bool critical, bool) {
  // A second initialisation replaces the number the first one showed.
  dropNumber();
  ZCActionInterval::initWithDuration(duration);
  m_number = number;
  m_position = position;
  m_layer = layer;
  m_layerID = layer ? layer->getObjectID() : 0;
  m_image = new ImageNumber();
  if (m_layer) {
    m_layer->append(m_image);
    m_image->setShowPriority(kNumberPriority);
    m_layer->sortSubComponent();
  }
  m_image->setNumberComp(number, m_project, glyphSprite(number, critical), true);
  m_image->setPosition(position.ix + (size.iw - m_image->getWidth()) / 2,
                       position.iy + (size.ih - m_image->getHeight()) / 2);
  m_image->setScaleCenter(m_image->getWidth() / 2, m_image->getHeight() / 2);
  m_image->setScaleX(0);
  m_image->setScaleY(0);
  CCombiner* popUp =
      m_project ? dynamic_cast<CCombiner*>(m_project->GetObject(kPopUpCombiner, ATYPE_COMBINER)) : nullptr;
  m_popUp = popUp ? popUp->getZCAction() : nullptr;
  if (m_popUp) {
    m_popUp->retain();
    m_popUp->startWithTarget(m_image);
  }
  return true;
}

void NumberAction::startWithTarget(Component* target) {
  if (target) ZCActionInterval::startWithTarget(target);
}

void NumberAction::update(float t) {
  if (m_popUp) m_popUp->update(t);
}

}  // namespace zelframe
