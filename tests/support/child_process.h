// A child process for whole-program tests: started with its own working
// directory and environment, output captured to files, waited for with a
// time limit and killed if it overstays.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace glintTest {

struct ChildResult {
    bool exited = false;    // ended through exit; status holds the code
    int status = -1;
    bool signaled = false;  // ended by a signal; signal holds it
    int signal = 0;
    bool timedOut = false;  // still running at the limit and killed
};

class ChildProcess {
public:
    ChildProcess(std::vector<std::string> argv, std::string workingDirectory = "",
                 std::vector<std::pair<std::string, std::string>> environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills the child if it still runs.
    ~ChildProcess();

    // Starts the child; false if it could not be started.
    bool start();
    pid_t pid() const { return childPid; }
    // Whether the child is still running (reaps it when it has ended).
    bool running();
    // Waits up to timeoutMs for the end; a child still running then is killed.
    ChildResult wait(int timeoutMs);
    // What the child wrote to standard output and standard error so far.
    std::string stdoutText() const;
    std::string stderrText() const;

private:
    std::vector<std::string> arguments;
    std::string directory;
    std::vector<std::pair<std::string, std::string>> extraEnvironment;
    pid_t childPid = -1;
    bool reaped = false;
    ChildResult result;
    std::string outPath;
    std::string errPath;
};

// Path of a program built into the test directory.
std::string testAppPath(const std::string& name);

// Reads a whole file; empty when it can't be read.
std::string readFile(const std::string& path);

// A fresh temporary directory; removed by the caller with removeTree.
std::string makeTempDir();
void removeTree(const std::string& path);

}  // namespace glintTest
