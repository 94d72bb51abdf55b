// The development entry of a campaign fight: "zel.first_scene=fight" starts
// on the main screen and opens its campaign entry, whose screen fights the
// stage that the setting "fight.demo_stage" names (1 by default) through
// its stage dialog (scripts/run --fight).
#pragma once

namespace zelframe {

class Component;
class FightGaugeScene;
class StageModel;

extern const char* const kDemoStageSetting;
// The development entry's session key while no login gives one.
extern const char* const kDemoSessionKeySetting;
const int kDefaultDemoStage = 1;

// Registers the development entry.
void installFightEntries();
// Shows the loading dialog over the system object and sends the campaign
// fight request of the stage; the dialog's way back is `back`.
FightGaugeScene* startCampaignFight(StageModel* stage, Component* back);
// The demo stage (id from the setting).
StageModel* demoStage();

}  // namespace zelframe
