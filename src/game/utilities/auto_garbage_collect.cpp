/*
 * Runs a counted, trace-logged pass in an endless coroutine started with the component.
 */
#include "game/utilities/auto_garbage_collect.h"

#include <spdlog/spdlog.h>

#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/content/component_registry.h"

namespace Vantor::Utilities {

void AutoGarbageCollect::Start() { Engine::Routines::Start(*this, Schedule(), "AutoCollect"); }

Engine::Task AutoGarbageCollect::Schedule() {
    while (true) {
        // The pass comes before the wait, so passes fall at about 0, 3 and 6 seconds; the wait
        // hands control back between them.
        AutoCollect();
        co_await Engine::Delay(DURATION);
    }
}

void AutoGarbageCollect::AutoCollect() {
    ++_passCount;
    spdlog::trace("Housekeeping pass {}", _passCount);
}

}  // namespace Vantor::Utilities

TWINROLL_COMPONENT(Vantor::Utilities::AutoGarbageCollect, "AutoGarbageCollect") {}
