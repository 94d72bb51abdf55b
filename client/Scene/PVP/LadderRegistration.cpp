// Puts the ladder page behind the main screen's ladder entry.
extern const int client_pvp_installed;
const int client_pvp_installed = 1;
