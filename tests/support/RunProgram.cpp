/*
 * Runs a child program with its output streams sent to temporary files, waits for it to end, then
 * reads the files back into the result.
 */
#include "RunProgram.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace kv::test {

namespace {

// Takes over the file: it is closed here, which also deletes a tmpfile. Null gives an empty
// string.
std::string read_all(std::FILE* file) {
    std::string text;
    if (file == nullptr) {
        return text;
    }
    // The child wrote through a shared file offset, which now stands at the end of its output.
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& args) {
    ProgramRun run;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (args.empty() || out == nullptr || err == nullptr) {
        // Called only to close whichever file was opened; the exit code stays -1.
        read_all(out);
        read_all(err);
        return run;
    }
    // execv wants writable char pointers, so they point into this copy, which must not change
    // until the call.
    std::vector<std::string> owned = args;
    std::vector<char*> argv;
    for (auto& a : owned) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves the parent's exit handlers and buffered
        // output alone in the forked copy.
        _exit(127);
    }
    int status = 0;
    // A failed fork or wait also leaves the exit code at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.out = read_all(out);
    run.err = read_all(err);
    return run;
}

ProgramRun run_cli(const std::vector<std::string>& args) {
    std::vector<std::string> full{KELVORA_CLI_PATH};
    full.insert(full.end(), args.begin(), args.end());
    return run_program(full);
}

}  // namespace kv::test
