// Puts the ladder page behind the main screen's ladder entry, and the
// ladder's controller behind the battle feed's requests.
#include "client/Scene/Feed/FeedScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/PVP/PVPControler.h"
#include "client/Scene/PVP/PVPSkyLadder.h"

namespace zelframe {

namespace {

// The feed's own controller: registered while the dialog is open.
class LadderFeedRequester : public FeedRequester {
 public:
  // The ladder screen's controller owns the exchange; this one only asks.
  LadderFeedRequester() : m_controller(new PVPControler(PVPControler::kFeedOnly)) {}
  void sendGetPVPFeedInfoReq() override { m_controller->sendGetPVPFeedInfoReq(); }

 private:
  std::unique_ptr<PVPControler> m_controller;
};

}  // namespace

void installLadderPage() {
  MainPages::registerPage(ENTRY_ALLIENCE, []() -> StudioWindow* { return new PVPSkyLadder(); });
  FeedScene::setRequesterFactory([] { return std::unique_ptr<FeedRequester>(new LadderFeedRequester()); });
}

}  // namespace zelframe

extern const int client_ladder_page_installed;
const int client_ladder_page_installed = (zelframe::installLadderPage(), 1);
