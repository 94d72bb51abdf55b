// Linked into every program that links the battle (an anchor of the
// library): the main screen's campaign entry opens a fight.
#include "client/Scene/Fight/FightEntry.h"

extern const int client_fight_installed;
const int client_fight_installed = (zelframe::installFightEntries(), 1);
