// Child processes for whole-program tests.
#include "support/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace glintTest {

namespace {

// Runs a program with its output sent to two temporary files and reports how it ended. start
// creates the files, forks and executes; running polls and records the exit status; wait repeats
// running until the end or the deadline; the destructor kills a leftover child and deletes the
// files. childPid and reaped tie these together: once the child is reaped its pid may belong to
// another process, so it is not signalled or waited for again.
std::string makeTempFile(const char* suffix) {
    std::string pattern = std::string(std::filesystem::temp_directory_path()) + "/glint-child-XXXXXX" + suffix;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemps fills in the six X in place, so it needs a writable, terminated buffer, and the
    // suffix length to find them.
    const int fd = mkstemps(buffer.data(), static_cast<int>(std::strlen(suffix)));
    if (fd >= 0) close(fd);
    return std::string(buffer.data());
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, std::string workingDirectory,
                           std::vector<std::pair<std::string, std::string>> environment)
    : arguments(std::move(argv)), directory(std::move(workingDirectory)), extraEnvironment(std::move(environment)) {}

ChildProcess::~ChildProcess() {
    // The pid check matters: kill with -1, the value before start, would signal every process it
    // may reach.
    if (childPid > 0 && !reaped) {
        kill(childPid, SIGKILL);
        waitpid(childPid, nullptr, 0);
    }
    if (!outPath.empty()) std::remove(outPath.c_str());
    if (!errPath.empty()) std::remove(errPath.c_str());
}

bool ChildProcess::start() {
    outPath = makeTempFile(".out");
    errPath = makeTempFile(".err");
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    childPid = fork();
    if (childPid < 0) return false;
    // The child leaves through execv or _exit, so it never runs the parent's exit handlers or
    // flushes its copied buffers. Failures here show up as exit status 125 to 127, while start
    // returns true.
    if (childPid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
        const int devNull = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || devNull < 0) _exit(126);
        dup2(devNull, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (auto& [name, value] : extraEnvironment) {
            // An empty value removes the variable instead of setting it to nothing.
            if (value.empty()) unsetenv(name.c_str()); else setenv(name.c_str(), value.c_str(), 1);
        }
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(125);
        // execv doesn't search PATH, and a relative program path is resolved after the chdir.
        execv(argv[0], argv.data());
        _exit(127);
    }
    return true;
}

bool ChildProcess::running() {
    if (childPid <= 0 || reaped) return false;
    int status = 0;
    const pid_t r = waitpid(childPid, &status, WNOHANG);
    if (r == 0) return true;
    // An error from waitpid also counts as ended; the result then keeps its defaults.
    reaped = true;
    if (r == childPid) {
        result.exited = WIFEXITED(status);
        result.status = result.exited ? WEXITSTATUS(status) : -1;
        result.signaled = WIFSIGNALED(status);
        result.signal = result.signaled ? WTERMSIG(status) : 0;
    }
    return false;
}

ChildResult ChildProcess::wait(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(childPid, SIGKILL);
            // This status is dropped, so a child killed at the limit shows timedOut but not
            // signaled.
            waitpid(childPid, nullptr, 0);
            reaped = true;
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return result;
}

std::string ChildProcess::stdoutText() const { return readFile(outPath); }
std::string ChildProcess::stderrText() const { return readFile(errPath); }

std::string testAppPath(const std::string& name) { return std::string(GLINT_TEST_APPS_DIR) + "/" + name; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string makeTempDir() {
    std::string pattern = std::string(std::filesystem::temp_directory_path()) + "/glint-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // Failure gives an empty string, which removeTree ignores.
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

}  // namespace glintTest
