#pragma once

// Files under numbers, named relative to the working folder. Failures are silent: an operation
// on a number that names no open file does nothing, and a read gives nothing.

#include <cstdint>
#include <string>

#include "platform/numbers.h"

namespace platform {

enum class FileMode {
    ReadWrite, // read and write, created empty when missing
    ReadOnly,  // read only, with a position of its own
    Append,    // writes go to the end, created when missing; held by one program at a time
};

// Opens the file under the number (NEW_NUMBER: an assigned one). Returns the number, or
// NO_OBJECT on failure.
int openFile(int number, const std::string& path, FileMode mode);
void closeFile(int file);
void closeAllFiles();
bool fileIsOpen(int file);
// The bytes from the current position to the end of the file.
std::string readRest(int file);
// One line: ends at CR LF, CR, LF or a zero byte, decoded from UTF-8, without its end.
std::string readLine(int file);
bool atEndOfFile(int file);
std::int64_t fileLength(int file);
void seekFile(int file, std::int64_t position);
// Writes the text as UTF-8, with a CR LF after it when asked; written through at once.
void writeText(int file, const std::string& text, bool withLineEnd);

// Replaces the whole file with the bytes through a temporary file beside it and a rename, so a
// crash leaves the old content or the new, never half of one. False when it cannot be written
// (an existing file that may not be written counts as such).
bool replaceFile(const std::string& path, const std::string& bytes);

// Takes the advisory lock of the file for this process (the file and its folders are made when
// missing) and holds it until releaseLock or the end of the process; no started program inherits
// it. False when another process holds it or the file cannot be made.
bool takeLock(const std::string& path);
void releaseLock(const std::string& path);
bool fileExists(const std::string& path);
// Deletes the file; a folder of that name is left alone. False when there was no such file or
// it could not be deleted.
bool deleteFile(const std::string& path);

// The user's temporary folder, ending with "/".
std::string temporaryFolder();
// Makes a new folder inside the parent that only this user may enter, under a name of its own
// ("orvelia-" and six random characters); never one that existed. Its path, or empty on failure.
std::string makePrivateFolder(const std::string& parent);
// Writes the bytes into a file made here and now: false, with nothing written, when anything
// (a file, a link) already has that name.
bool createNewFile(const std::string& path, const std::string& bytes);
// Removes the folder when it is empty.
void removeEmptyFolder(const std::string& path);

// The folder offline pages go to unless the user chose one: the user's download folder (the home
// folder when there is none), ending with "/".
std::string userDownloadFolder();

} // namespace platform
