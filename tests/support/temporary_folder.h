#pragma once

// A fresh, empty folder that only this user may enter, removed with everything in it at the end.

#include <string>

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when none could be made.
    const std::string& path() const { return path_; }
    std::string filePath(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The whole content of a file; "<unreadable>" when it cannot be read, so that a missing file is
// never taken for an empty one.
std::string contentOf(const std::string& path);
