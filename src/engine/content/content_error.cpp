/*
 * Builds a one-line message that narrows from the file to the field before stating the problem.
 */
#include "engine/content/content_error.h"

namespace Engine {

ContentError ContentError::At(const std::string& file, const std::string& object, const std::string& field,
                              const std::string& problem) {
    // An empty file still gives a message "content: ...".
    std::string msg = file.empty() ? std::string("content") : file;
    if (!object.empty()) msg += ": object '" + object + "'";
    if (!field.empty()) msg += ": field '" + field + "'";
    msg += ": " + problem;
    return ContentError(msg);
}

}  // namespace Engine
