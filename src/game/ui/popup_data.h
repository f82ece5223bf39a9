#pragma once
// PopupData: the popup settings asset. It names the template notifications are made from; the popup
// framework itself does not read it (scenes carry their notification popups ready-made).
#include "engine/content/prefab.h"

namespace Vantor::PopUpController {

struct PopupData {
    Engine::Prefab notificationPrefab;
};

}  // namespace Vantor::PopUpController
