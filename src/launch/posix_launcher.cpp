// Documented in launcher.h
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/launcher.h"

extern char** environ;

namespace {

// Descriptors from this one up are closed in the child: all but standard
// input, output and error.
constexpr int kFirstDescriptorClosed = 3;

}  // namespace

bool PosixLauncher::Launch(const std::string& program, const std::string& path) {
    std::vector<std::string> words = BuildLaunchArguments(program, path);
    if (words.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // The program gets standard input, output and error and nothing else of
    // the viewer: a descriptor some library opened without close-on-exec
    // would otherwise stay open in it (and in everything it starts) for as
    // long as it runs. The child closes them (close_range) before exec.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawn_file_actions_addclosefrom_np(&actions, kFirstDescriptorClosed) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // A session of its own: the program is not part of the viewer's job and
    // outlives it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    // The viewer never waits for what it starts; a detached thread collects
    // the exit status so that no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
