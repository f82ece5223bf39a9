#pragma once
// Behind the command line's `twinroll save show|reset`: look at the stored player record, or start over.
#include <string>

namespace UserDataModel {

class SaveTool {
public:
    // The stored record as indented JSON, followed by the keys of any damaged records kept aside; a clear
    // message instead when there is no record or when it cannot be read.
    static std::string ShowRecord();
    // Removes the stored record so that the next start creates a new one. The removed record is kept under
    // "user_info.backup.<local time>" so a reset by mistake can be undone by hand.
    static void ResetRecord();
};

}  // namespace UserDataModel
