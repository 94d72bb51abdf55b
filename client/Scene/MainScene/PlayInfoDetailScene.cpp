#include "client/Scene/MainScene/PlayInfoDetailScene.h"

namespace zelframe {

PlayInfoDetailScene::PlayInfoDetailScene(TMainParam* param) : m_mainParam(param) {}
PlayInfoDetailScene::~PlayInfoDetailScene() {}
void PlayInfoDetailScene::updateSelf(void*) {}
void PlayInfoDetailScene::lazyInit() {}
bool PlayInfoDetailScene::closeItemAction(ZelNode*, ZelNode*) { return true; }
bool PlayInfoDetailScene::loginOutItemAction(ZelNode*, ZelNode*) { return true; }
void PlayInfoDetailScene::initForageOrder() {}
void PlayInfoDetailScene::initLevelExp() {}
void PlayInfoDetailScene::initNickAccount() {}
void PlayInfoDetailScene::initZone() {}
void PlayInfoDetailScene::initVipInfo() {}
void PlayInfoDetailScene::clearVipInfo() {}
int PlayInfoDetailScene::getVipValueWithLevel(int) { return 0; }
std::pair<int, bool> PlayInfoDetailScene::getFullTimeOfOrders() { return {0, false}; }
std::pair<int, bool> PlayInfoDetailScene::getFullTimeOfForage() { return {0, false}; }
std::string PlayInfoDetailScene::makeFormat(int, std::pair<int, bool>, int) { return std::string(); }
Component* PlayInfoDetailScene::makeFormatStringItem(const char*, orect) { return nullptr; }

}  // namespace zelframe
