// The default action object for each type code an editor package stores in
// its action trees; the tree reader lets the object read its own record.
#pragma once

namespace zelframe {

class ZCAction;
class ZCSequence;
class ZCSpawn;
class ZCRepeat;
class ZCReverseTime;
class ZCRepeatForever;
class ZCSpeed;
class ZCActionEase;
class ZCCallFuncNormal;
class SuperZCAction;

class ZCActionData {
 public:
  // A new, unowned action for the code (its low 8 bits); null when unknown.
  static ZCAction* getDefaultZCActionByClassType(signed char code);
  // Makes the tree reader use the table above.
  static void install();

  static ZCSequence* getDefaultZCSequence();
  static ZCSpawn* getDefaultZCSpawn();
  static ZCRepeat* getDefaultZCRepeat();
  static ZCReverseTime* getDefaultZCReverseTime();
  static ZCRepeatForever* getDefaultZCRepeatForever();
  static ZCSpeed* getDefaultZCSpeed();
  static ZCActionEase* getDefaultZCEaseBackIn();
  static ZCActionEase* getDefaultZCEaseBackInOut();
  static ZCActionEase* getDefaultZCEaseBackOut();
  static ZCActionEase* getDefaultZCEaseBounceIn();
  static ZCActionEase* getDefaultZCEaseBounceInOut();
  static ZCActionEase* getDefaultZCEaseBounceOut();
  static ZCActionEase* getDefaultZCEaseElasticIn();
  static ZCActionEase* getDefaultZCEaseElasticInOut();
  static ZCActionEase* getDefaultZCEaseElasticOut();
  static ZCActionEase* getDefaultZCEaseExponentialIn();
  static ZCActionEase* getDefaultZCEaseExponentialInOut();
  static ZCActionEase* getDefaultZCEaseExponentialOut();
  static ZCActionEase* getDefaultZCEaseIn();
  static ZCActionEase* getDefaultZCEaseInOut();
  static ZCActionEase* getDefaultZCEaseOut();
  static ZCActionEase* getDefaultZCEaseSineIn();
  static ZCActionEase* getDefaultZCEaseSineInOut();
  static ZCActionEase* getDefaultZCEaseSineOut();
  static ZCCallFuncNormal* getDefaultZCCallFuncNormal();
  static SuperZCAction* getDefaultSuperZCAction();
};

}  // namespace zelframe
