#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace Kestrune::Platform {

// An append-only file of one compact JSON document per line. Appends from any thread;
// each line goes out in one write so a crash leaves at most a torn last line.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string fileName) : m_FileName(std::move(fileName)) {}

    // The file inside the current data folder (the folder can change between calls in tests).
    std::filesystem::path Path() const;
    // Returns false when the line could not be written; callers treat that as lost.
    bool Append(const nlohmann::ordered_json& line);

    // UTC time of now as "2024-05-01T12:34:56.789Z".
    static std::string UtcNow();

private:
    std::string m_FileName;
    std::mutex m_Mutex;
};

}  // namespace Kestrune::Platform
