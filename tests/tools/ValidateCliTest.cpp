#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct ValidateRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

/// Runs `kelvora-cli validate FILES…` (no shell), capturing both streams.
ValidateRun validate(std::vector<std::string> files) {
    std::vector<std::string> args = {KELVORA_CLI_PATH, "validate"};
    args.insert(args.end(), files.begin(), files.end());
    int out_fds[2];
    int err_fds[2];
    if (pipe(out_fds) != 0 || pipe(err_fds) != 0) {
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_fds[1], STDOUT_FILENO);
        dup2(err_fds[1], STDERR_FILENO);
        for (int fd : {out_fds[0], out_fds[1], err_fds[0], err_fds[1]}) {
            close(fd);
        }
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out_fds[1]);
    close(err_fds[1]);
    ValidateRun run;
    // The outputs are a few lines: reading one pipe after the other cannot block.
    run.out = drain(out_fds[0]);
    run.err = drain(err_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ValidateCli, GoodDocumentsPrintAJsonLineEach) {
    const std::string levels = std::string(KELVORA_SOURCE_DIR) + "/assets/levels/";
    ValidateRun run = validate({levels + "sample.json", levels + "tests/created_record.json"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const auto first = nlohmann::json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(first["valid"], true);
    EXPECT_EQ(first["items"], 17);
    EXPECT_EQ(first["created_level"], false);
}

TEST(ValidateCli, ABadDocumentIsNamedOnStderrWithExitCode2) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("kelvora-validate-bad-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"items": [{"item_type": 0, "x": 1, "y": 1}]})";
    ValidateRun run = validate({file.string()});
    std::filesystem::remove(file);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("the level has no target"), std::string::npos) << run.err;
}

}  // namespace
