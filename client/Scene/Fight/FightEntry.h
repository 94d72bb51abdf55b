// How the running client reaches a fight until the campaigns land: the
// main screen's campaign entry opens a demo fight of the stage that the
// setting "fight.demo_stage" names (1 by default), asked of the game server
// as any campaign fight is. "zel.first_scene=fight" starts on the main
// screen and opens that entry (scripts/run --fight).
#pragma once

namespace zelframe {

class Component;
class FightGaugeScene;
class StageModel;

extern const char* const kDemoStageSetting;
// The development entry's session key while no login gives one.
extern const char* const kDemoSessionKeySetting;
const int kDefaultDemoStage = 1;

// Fills the main screen's campaign entry.
void installFightEntries();
// Shows the loading dialog over the system object and sends the campaign
// fight request of the stage; the dialog's way back is `back`.
FightGaugeScene* startCampaignFight(StageModel* stage, Component* back);
// The demo stage (id from the setting).
StageModel* demoStage();

}  // namespace zelframe
