// The hero screens' tests run on the screens harness's stage: the demo
// resource set's packages and tables, and the data centre and models filled
// from the demo login (tools/demores/desc/replies/login.json).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Util/Toast.h"
#include "tools/screens/Stage.h"

namespace herostage {

// Heroes of the demo login (instance id, general): 1001 (101, deployed,
// rank 0), 1002 (102, deployed, rank 1), 1003 (103, rank 2), 1004 (104,
// the only one of its general), 1017 (101, level 3); souls 10101 (关羽's, 12
// held of 10 needed) and 10107 (刘备's, 9 of 10).
constexpr int kDeployedRank0 = 1001, kDeployedRank1 = 1002, kRank2 = 1003, kLoneGeneral = 1004,
              kSecond101 = 1017;
constexpr int kSoulEnough = 10101, kSoulShort = 10107;

class HeroStage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    zelframe::Toast::clearToast();
  }
  // The formula holder the records made over the demo set (which ships no
  // formula scripts) goes too: the next test's holder loads its own.
  void TearDown() override {
    zelframe::Toast::destroyInstance();
    zelframe::FormularHolder::destroyInstance();
  }

  // The toast shown last, in UTF-8 ("" for none).
  static std::string toastText() {
    zelframe::Toast* t = zelframe::Toast::getInstance();
    if (!t || !t->getTextItem() || !t->getTextItem()->getString()) return std::string();
    return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
  }
  static std::string utf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk); }
  static zelframe::THeroParam* hero(int id) { return zelframe::HeroModel::getHeroParam(id); }
  static zelframe::TSoulParam* soul(int id) { return zelframe::SoulModel::getSoulParam(id); }

  screens::Stage stage;
};

// Dialogs a test opens go with the test.
class DialogStage : public HeroStage {
 protected:
  // Every dialog a test opens goes with the test.
  void TearDown() override {
    for (zelframe::StudioDialog* d : opened) {
      if (zelframe::SystemManager* root = zelframe::SystemManager::getSystemInstance())
        root->removePopComponent(d);
      delete d;
    }
    HeroStage::TearDown();
  }
  template <typename D>
  D* keep(D* d) {
    if (d) opened.push_back(d);
    return d;
  }
  static bool shownOnRoot(zelframe::StudioDialog* d) {
    zelframe::SystemManager* root = zelframe::SystemManager::getSystemInstance();
    return d && root && root->hasPopComponent(d);
  }
  std::vector<zelframe::StudioDialog*> opened;
};

// A window on a map scene of "Heros.pakx", as the screens that build rows.
struct HerosWindow {
  explicit HerosWindow(int scene) {
    window.setProject(zelframe::ResManager::sharedInstance()->loadRes("Heros.pakx"));
    window.loadMapScene(scene);
  }
  ~HerosWindow() { zelframe::ResManager::sharedInstance()->releaseRes("Heros.pakx"); }
  zelframe::CABase* element(int id) { return window.getBaseInLayout(0, id); }
  zelframe::StudioWindow window;
};

}  // namespace herostage
