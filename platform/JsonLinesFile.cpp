/*
 * Turns a JSON value into one newline-ended line and appends it to a file in the data folder. The
 * mutex is held from the size check to the rollback, so no other Append on the same object can
 * write between them. The path is worked out and the file opened anew for each line.
 */
#include "platform/JsonLinesFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/DeviceInfo.h"

namespace Kestrune::Platform {

std::filesystem::path JsonLinesFile::Path() const { return DeviceInfo::DataDir() / m_FileName; }

bool JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    std::string text;
    try {
        // Invalid UTF-8 in a caller's text must not cost the whole line.
        text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (...) {
        return false;
    }
    text.push_back('\n');
    std::lock_guard lock(m_Mutex);
    const auto path = Path();
    std::error_code ec;
    // The length to go back to when the write fails; a missing file counts as 0.
    const auto before = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    bool written = false;
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flush before the state is read: buffered bytes could otherwise fail only in the
        // destructor, where the error is lost.
        out.flush();
        written = static_cast<bool>(out);
    }
    // A full disk may have taken part of the line: cut it off, so a later line starts clean.
    if (!written && std::filesystem::is_regular_file(path, ec)) std::filesystem::resize_file(path, before, ec);
    return written;
}

std::string JsonLinesFile::UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // The part below a second: 1714566896789 ms % 1000 gives 789.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &secs);
#else
    gmtime_r(&secs, &utc);
#endif
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buf;
}

}  // namespace Kestrune::Platform
