#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Kestrune::Platform {

// A value made once per install and kept in a one-line file of the data folder (the device id,
// the push token). Read when it is there; made and stored when it is not, so that two processes
// starting together end up with the same value; a file that holds no valid value is moved aside
// (never destroyed) and replaced. The file is readable by its owner only (0600), an older one
// made so when it is read.
class InstallFile {
public:
    struct Result {
        std::string Value;  // empty when none could be kept in the file
        std::string Error;  // what was wrong with the file, when anything was
    };
    // `what` names the value in messages ("device id", "push token").
    static Result ReadOrCreate(const std::filesystem::path& file, const std::string& what,
                               const std::function<bool(const std::string&)>& valid,
                               const std::function<std::string()>& make);
    // The file's content without surrounding white space; none when there is no file.
    static std::optional<std::string> ReadTrimmed(const std::filesystem::path& file);
};

}  // namespace Kestrune::Platform
