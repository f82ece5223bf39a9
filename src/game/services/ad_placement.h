#pragma once
// The placement strings of the rewarded ads: each names one moment in analytics ("<placement>_C" and so
// on), so they are used exactly as written here.
namespace Vantor::Services::Ad::AdPlacement {

// Offered in the menu scene (NetWorkHelper::ShowRewardedAdInMenu).
inline constexpr const char* SPIN = "Rewarded_Spin";
inline constexpr const char* GIFT_POPUP_UNLOCK_SKIN = "Rewarded_GiftPopup_UnlockSKin";
inline constexpr const char* NOT_ENOUGH_COIN = "Rewarded_NotEnoughCoin";
inline constexpr const char* RECEIVE_VALUE_DOUBLE = "Rewarded_ReceiveValue_Double";
inline constexpr const char* MENU_FREE_HEART = "Rewarded_Menu_FreeHeart";
inline constexpr const char* MENU_TRY_SKIN = "Rewarded_Menu_TrySkin";
inline constexpr const char* DOUBLE_COIN = "Rewarded_DoubleCoin";
inline constexpr const char* SKIN_POPUP_TRY_NOW = "Rewarded_SkinPopup_TryNow";
inline constexpr const char* SKIN_POPUP_GET_IT = "Rewarded_SkinPopup_GetIt";
inline constexpr const char* CONGRATS_POPUP_RECEIVE_SKIN = "Rewarded_CongratsPopup_ReceiveSkin";
inline constexpr const char* EXPIRED_POPUP_TRY_SKIN = "Rewarded_ExpiredPopup_TrySkin";

// Offered in level scenes (NetWorkHelper::ShowRewardedAdInGame).
inline constexpr const char* HEART_IN_GAME = "Rewarded_HeartInGame";
inline constexpr const char* MAGNET_IN_GAME = "Rewarded_MagnetInGame";
inline constexpr const char* TRY_SKIN_IN_GAME = "Rewarded_TrySkinInGame";
inline constexpr const char* LOSE_POPUP_ADD_HEART = "Rewarded_LosePopup_AddHeart";
inline constexpr const char* PAUSE_POPUP_SKIP_LEVEL = "Rewarded_PausePopup_SkipLevel";

}  // namespace Vantor::Services::Ad::AdPlacement
