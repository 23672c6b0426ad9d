#pragma once

// Files a test works with.

#include "support/temporary_folder.h"

#include <string>
#include <vector>

// A fresh, empty temporary folder that is the process's working folder while this lives; the
// previous working folder comes back afterwards, and the folder goes with all it holds.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder();
    ~TemporaryWorkingFolder();
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;

    bool isValid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string filePath(const std::string& name) const { return path_ + "/" + name; }
    // Every entry of the folder, hidden ones included, sorted by name.
    std::vector<std::string> entries() const;

private:
    std::string path_;
    std::string previous_;
};

// Writes the file whole, replacing what it held. False when it could not be written.
bool putFile(const std::string& path, const std::string& content);
// Sorted names of the entries of a folder, hidden ones included; empty when it cannot be read.
std::vector<std::string> entriesOf(const std::string& folder);
