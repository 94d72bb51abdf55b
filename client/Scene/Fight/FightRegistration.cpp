// Linked into every program that links the battle (an anchor of the
// library): the main screen's campaign entry opens a fight, and the
// campaign's fights end on their result dialog.
#include "client/Scene/Fight/FightEntry.h"
#include "client/Scene/FightResult/FightResultRegistration.h"

extern const int client_fight_installed;
const int client_fight_installed = (zelframe::installFightEntries(), zelframe::installFightResults(), 1);
