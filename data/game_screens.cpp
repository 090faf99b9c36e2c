/*
 * Get checks one global pointer on each call, so an Install takes effect at the next Get.
 */
#include "data/game_screens.h"

namespace mf {
namespace {

GameScreens g_noScreens;
GameScreens* g_installed = nullptr;

}  // namespace

GameScreens& GameScreens::Get() { return g_installed ? *g_installed : g_noScreens; }

void GameScreens::Install(GameScreens* screens) { g_installed = screens; }

}  // namespace mf
