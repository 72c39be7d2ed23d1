#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Kestrune {

// The game's own exception record: what a report about an unexpected error carries.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, std::string source = {}, std::string targetSite = {})
        : std::runtime_error(message), Source(std::move(source)), TargetSite(std::move(targetSite)) {}

    std::string Message() const { return what(); }
    std::string StackTrace;                  // empty where the platform gives none
    std::string Source;                      // the area that failed, empty when unknown
    std::string TargetSite;                  // the operation that threw, empty when unknown
    std::shared_ptr<Exception> InnerException;
    std::map<std::string, std::string> Data;

    // Fills StackTrace with the caller's stack, for code that throws: throw Exception("...").CaptureStackTrace();
    Exception& CaptureStackTrace();

    // Text form of an exception: "Kestrune.Exception: message" and its inner exceptions.
    std::string ToString() const;
    // Wraps any std::exception, keeping its message.
    static Exception From(const std::exception& e, std::string source = {}, std::string targetSite = {});
};

}  // namespace Kestrune
