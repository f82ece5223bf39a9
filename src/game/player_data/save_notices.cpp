/*
 * Holds player notices in one process-wide first-in, first-out queue, filled by Post and drained
 * by Take.
 */
#include "game/player_data/save_notices.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>

namespace UserDataModel {
namespace {

std::deque<SaveNotice>& Queue() {
    static std::deque<SaveNotice> queue;
    return queue;
}

}  // namespace

void SaveNotices::Post(SaveNotice notice) {
    auto& queue = Queue();
    // Title and text must both match, and only waiting notices are compared, so one already taken
    // can be queued again.
    if (std::find(queue.begin(), queue.end(), notice) != queue.end()) return;
    spdlog::info("notice to the player: {}: {}", notice.title, notice.text);
    queue.push_back(std::move(notice));
}

std::optional<SaveNotice> SaveNotices::Take() {
    auto& queue = Queue();
    if (queue.empty()) return std::nullopt;
    SaveNotice notice = std::move(queue.front());
    queue.pop_front();
    return notice;
}

bool SaveNotices::HasPending() { return !Queue().empty(); }

void SaveNotices::Clear() { Queue().clear(); }

}  // namespace UserDataModel
