#pragma once
// The error raised when designer-edited content cannot be used. Its message names the file and, where
// known, the object and field that were wrong, so a designer can fix the content without a debugger.
#include <stdexcept>
#include <string>

namespace Engine {

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
    // "<file>: object '<object>': field '<field>': <problem>", leaving out the parts that are empty.
    static ContentError At(const std::string& file, const std::string& object, const std::string& field,
                           const std::string& problem);
};

}  // namespace Engine
