// Runs the named cases of a test executable as an unprivileged user. Some cases need permission
// bits to bind (a read-only file, an unwritable folder), and they do not bind root. Run as root,
// this drops to the user "nobody" and runs a copy of the executable from a fresh temporary folder
// that user can reach (the build tree may lie where it cannot enter, such as /root), with a home,
// XDG folders and a working folder of its own, all removed afterwards. Run by anyone else, it
// runs the cases as they are.
//
// Usage: run_unprivileged <test executable> <Suite.Case>...
//
// Either way the run fails unless every named case ran and passed: a skip does not count (the
// test main checks ORVELIA_EXPECTED_PASSES).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct User {
    uid_t uid;
    gid_t gid;
};

User nobody() {
    if (const passwd* entry = getpwnam("nobody")) return {entry->pw_uid, entry->pw_gid};
    return {65534, 65534};
}

int complain(const std::string& what) {
    std::fprintf(stderr, "run_unprivileged: %s: %s\n", what.c_str(), std::strerror(errno));
    return 127;
}

[[noreturn]] void run(const std::string& executable, const std::string& filter) {
    char* const arguments[] = {const_cast<char*>(executable.c_str()),
                               const_cast<char*>(filter.c_str()), nullptr};
    execv(executable.c_str(), arguments);
    std::_Exit(complain("cannot start " + executable));
}

// In the child: gives up root for good (supplementary groups first, while still allowed), then
// makes the home's folders as the user, so that they are the user's own.
[[noreturn]] void runAs(User user, const fs::path& home, const std::string& executable,
                        const std::string& filter) {
    if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
        std::_Exit(complain("cannot become uid " + std::to_string(user.uid)));
    if (setuid(0) == 0) {
        errno = EPERM;
        std::_Exit(complain("root could be taken back"));
    }
    if (chdir(home.c_str()) != 0) std::_Exit(complain("cannot enter " + home.string()));
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local-share"},
        {"XDG_CACHE_HOME", ".cache"},   {"XDG_STATE_HOME", ".local-state"},
        {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"},
    };
    setenv("HOME", home.c_str(), 1);
    for (const auto& [variable, name] : folders) {
        const fs::path folder = home / name;
        if (mkdir(folder.c_str(), 0700) != 0)
            std::_Exit(complain("cannot make " + folder.string()));
        setenv(variable, folder.c_str(), 1);
    }
    run(executable, filter);
}

int runAsNobody(const fs::path& executable, const std::string& filter) {
    const User user = nobody();
    char pattern[] = "/tmp/orvelia-unprivileged-XXXXXX"; // /tmp: every user can reach it
    if (!mkdtemp(pattern)) return complain("cannot make a temporary folder");
    const fs::path folder = pattern;
    const fs::path copy = folder / executable.filename();
    const fs::path home = folder / "home";
    std::error_code error;
    fs::permissions(folder, fs::perms(0755), error);
    if (!error) fs::copy_file(executable, copy, error);
    if (!error) fs::permissions(copy, fs::perms(0755), error);
    if (!error) fs::create_directory(home, error);
    if (!error && chown(home.c_str(), user.uid, user.gid) != 0)
        error = std::error_code(errno, std::generic_category());
    if (!error) fs::permissions(home, fs::perms(0700), error);

    int status = 127;
    if (error) {
        std::fprintf(stderr, "run_unprivileged: preparing %s: %s\n", folder.c_str(),
                     error.message().c_str());
    } else {
        std::printf("run_unprivileged: as uid %u in %s\n", unsigned(user.uid), home.c_str());
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) runAs(user, home, copy.string(), filter);
        if (child < 0) {
            complain("cannot fork");
        } else if (waitpid(child, &status, 0) != child) {
            status = complain("lost the child");
        } else {
            status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    fs::remove_all(folder, error);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: run_unprivileged <test executable> <Suite.Case>...\n");
        return 2;
    }
    // Each argument names one case, so that the count of passes to expect is known.
    std::string filter = "--gtest_filter=";
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name.find_first_of("*?:-") != std::string::npos) {
            std::fprintf(stderr, "run_unprivileged: '%s' names no single case\n", argv[i]);
            return 2;
        }
        filter += (i > 2 ? ":" : "") + name;
    }
    setenv("ORVELIA_EXPECTED_PASSES", std::to_string(argc - 2).c_str(), 1);
    if (geteuid() != 0) run(argv[1], filter);
    return runAsNobody(fs::absolute(argv[1]), filter);
}
