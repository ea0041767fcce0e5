// The real program run as a user runs it from a shell: arguments, standard
// input, the environment, and what it leaves on standard output and error
// with its exit status.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct outcome {
    int status = -1;  // exit status; 128 + the signal that ended it
    std::string out, err;
};

inline std::string filetext(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writefile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A file name of this test and process in the test's temporary folder.
inline std::string temppath(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds a slash.
    std::string shown = test->name();
    std::replace(shown.begin(), shown.end(), '/', '_');
    return ::testing::TempDir() + "teskplan_" + shown + "_" + std::to_string(getpid()) + "_" + name;
}

// Runs the built program with `args`; `env` entries NAME=VALUE are set and a
// NAME= entry with nothing after it removes NAME. Standard output goes to
// `outto` instead when it is given.
inline outcome runprogram(const std::vector<std::string>& args, const std::string& input = "",
                          const std::vector<std::string>& env = {}, const std::string& outto = "")
{
    const std::string in = temppath("stdin"), err = temppath("stderr");
    const std::string out = outto.empty() ? temppath("stdout") : outto;
    writefile(in, input);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                            open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || dup2(fds[i], i) < 0)
                _exit(126);
        for (const std::string& e : env) {
            const std::size_t equals = e.find('=');
            if (equals + 1 == e.size())
                unsetenv(e.substr(0, equals).c_str());
            else
                setenv(e.substr(0, equals).c_str(), e.substr(equals + 1).c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(TESKPLAN_BINARY)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TESKPLAN_BINARY, argv.data());
        _exit(127);
    }
    outcome result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.err = filetext(err);
    if (outto.empty()) {
        result.out = filetext(out);
        std::remove(out.c_str());
    }
    std::remove(in.c_str());
    std::remove(err.c_str());
    return result;
}

// The text tables of a plan file given as text.
inline outcome runplan(const std::string& plan, std::vector<std::string> args = {},
                       const std::vector<std::string>& env = {})
{
    args.insert(args.begin(), {"--plan", "-"});
    return runprogram(args, plan, env);
}
