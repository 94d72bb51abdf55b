// Linked into every program of the start-up library (its anchor): the logo
// becomes the first scene of the game's system object, and the login flow
// fills the hooks of the layers below.
#include "client/Scene/Login/LoginManager.h"
#include "client/Scene/Logo/LogoScene.h"

extern "C" {
extern const int client_startup_installed;
const int client_startup_installed = (zelframe::installStartup(), zelframe::installLogin(), 1);
}
