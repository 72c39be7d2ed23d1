#pragma once

namespace Kestrune::DataPersistence {

// Writes the preference store to disk, telling the error log when the disk refuses, as
// "Could not write <what> to disk (<why>)".
class StoreFlush {
public:
    // True when the store reached the disk.
    static bool OrReport(const char* what);
};

}  // namespace Kestrune::DataPersistence
