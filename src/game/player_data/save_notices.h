#pragma once
// SaveNotices: what the player is told about their save (damaged and recovered, partly reset, not saved).
// The save code posts a notice here; whichever scene's popup layer is up shows it (the menu's titled notice,
// a level's one-line notice), one at a time. A notice posted while no scene shows notices waits for one.
#include <optional>
#include <string>

namespace UserDataModel {

struct SaveNotice {
    std::string title;
    std::string text;

    bool operator==(const SaveNotice&) const = default;
};

class SaveNotices {
public:
    static constexpr const char* REPAIRED_TITLE = "SAVE REPAIRED";
    static constexpr const char* DAMAGED_TITLE = "SAVE DAMAGED";
    static constexpr const char* NOT_SAVED_TITLE = "NOT SAVED";
    static constexpr const char* STORE_RECOVERED_TEXT = "Your save was damaged. We recovered what we could.";
    static constexpr const char* STORE_LOST_TEXT =
        "Your save was damaged and your progress could not be recovered. The old file is kept.";
    static constexpr const char* RECORD_RESET_TEXT =
        "Your save could not be read, so a new game was started. The old save is kept.";
    static constexpr const char* FIELDS_RESET_TEXT = "Some of your progress could not be read and was reset.";
    static constexpr const char* NOT_SAVED_TEXT = "Your progress could not be saved. We will keep trying.";

    // Queues a notice; one equal to a notice still waiting is not queued twice.
    static void Post(SaveNotice notice);
    // The oldest waiting notice, removed from the queue.
    static std::optional<SaveNotice> Take();
    static bool HasPending();
    static void Clear();
};

}  // namespace UserDataModel
