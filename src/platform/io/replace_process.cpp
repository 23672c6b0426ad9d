/*
 * Builds the argument list, program name first, and executes the program in place of this process;
 * execv returns only on failure, which perror reports on standard error.
 */
#include "platform/io/replace_process.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

void replaceProcessWith(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings held by words, so words must not change or go away
    // before execv.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::perror(program.c_str());
}

} // namespace platform
