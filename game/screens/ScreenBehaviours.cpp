/*
 * Collects the screens' registrations in one function, which hands the same registry to each
 * type's Describe. The grouping follows the screens. Shared bases such as MenuBall and
 * StartMenuExit have no entry of their own here; their fields are registered through the concrete
 * types.
 */
#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/screens/ChallengeFriendScreen.hpp"
#include "game/screens/CopyLink.hpp"
#include "game/screens/PressedLook.hpp"
#include "game/screens/GameOverSceneStartingMovement.hpp"
#include "game/screens/GameOverScreenLoad.hpp"
#include "game/screens/HomeScreenBall.hpp"
#include "game/screens/LinkSceneLoad.hpp"
#include "game/screens/MainMenuFromGameOver.hpp"
#include "game/screens/MainMenuFromInviteFriends.hpp"
#include "game/screens/MainMenuFromStore.hpp"
#include "game/screens/PauseScript.hpp"
#include "game/screens/PlayAgain.hpp"
#include "game/screens/PlayButtonMainMenu.hpp"
#include "game/screens/RateApp.hpp"
#include "game/screens/RateOnPlayStore.hpp"
#include "game/screens/StartScreenLoadMovement.hpp"
#include "game/screens/Store.hpp"
#include "game/screens/StoreScreenBall.hpp"
#include "services/wallet/ShopView.hpp"
#include "services/wallet/ShopViewButton.hpp"

namespace game {

void RegisterScreenBehaviours(engine::Registry& registry) {
    // Start menu
    StartScreenLoadMovement::Describe(registry);
    // This and Store register the same slide fields through StartMenuExit, under separate type
    // names.
    PlayButtonMainMenu::Describe(registry);
    Store::Describe(registry);
    HomeScreenBall::Describe(registry);
    // Store
    MainMenuFromStore::Describe(registry);
    StoreScreenBall::Describe(registry);
    // The two shop view types come from the services namespace but go into the same registry as
    // the game's own.
    services::ShopView::Describe(registry);
    services::ShopViewButton::Describe(registry);
    // Game over
    GameOverSceneStartingMovement::Describe(registry);
    PlayAgain::Describe(registry);
    MainMenuFromGameOver::Describe(registry);
    ChallengeFriendScreen::Describe(registry);
    // Its place in this list does not set the order of the first frame; that follows the order of
    // objects in the scene file.
    PauseScript::Describe(registry);
    RateOnPlayStore::Describe(registry);
    RateApp::Describe(registry);
    // Invite friends
    LinkSceneLoad::Describe(registry);
    MainMenuFromInviteFriends::Describe(registry);
    GameOverScreenLoad::Describe(registry);
    CopyLink::Describe(registry);
    // It relies on nothing from the invite screen: it works with whatever sprite its own object
    // has.
    PressedLook::Describe(registry);
}

} // namespace game
