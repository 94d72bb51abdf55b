#include "client/Scene/MainScene/MainCityController.h"

namespace zelframe {

MainCityController::MainCityController() {}

MainCityController::~MainCityController() {}

void MainCityController::sendGiftInboxListInfoReq() {}

bool MainCityController::execute(int, void*) { return false; }

void MainCityController::parseGiftInboxListInfoReq(void*) {}

}  // namespace zelframe
