// A save that is killed at any moment leaves the settings file either as it was or as the
// save meant it to be, complete, never empty or half written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "settings/settings_file.h"

namespace projkit {
namespace {

namespace fs = std::filesystem;

// The two files the saver writes in turn, byte for byte.
constexpr const char* kFirst = "18S\n2\n1\n0\n";
constexpr const char* kSecond = "60X-a-longer-zone-word\n7\n0\n1\n";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the saver on `file` and returns its pid once it has finished its first save.
pid_t StartSaver(const fs::path& file) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const std::string readyFd = std::to_string(ready[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::execl(PROJKIT_SETTINGS_SAVER, PROJKIT_SETTINGS_SAVER, file.c_str(), readyFd.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (pid > 0 && !started) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(SettingsKill, EveryKillLeavesTheOldOrTheNewFileComplete) {
    std::string pattern = (fs::temp_directory_path() / "projkit-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "projkit.ini";
    SaveSettings(file, "18S", 2, 1, 0);

    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    constexpr int kKills = 300;
    int first = 0;
    int second = 0;
    int midSave = 0;  // kills that caught a save between creating its new file and renaming it
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = StartSaver(file);
        ASSERT_GT(pid, 0) << "the saver did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped on its own, status " << status;

        const std::string content = ReadFile(file);
        ASSERT_TRUE(content == kFirst || content == kSecond)
            << "after kill " << kill << " the file holds \"" << content << "\"";
        (content == kFirst ? first : second) += 1;

        // A killed save may leave its own unfinished new file beside the settings; it never
        // takes the settings file's name. Clear it so the next kill is judged on its own.
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path() != file) {
                ASSERT_EQ(entry.path().filename().string().rfind("projkit.ini.tmp", 0), 0u)
                    << entry.path();
                fs::remove(entry.path());
                ++midSave;
            }
        }
    }
    RecordProperty("first_values", first);
    RecordProperty("second_values", second);
    RecordProperty("killed_mid_save", midSave);
    // Both outcomes and kills inside a save all happened, or the test proved nothing.
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_GT(midSave, 0);

    // The program saves normally after all that.
    SaveSettings(file, "33T", 6, 0, 1);
    EXPECT_EQ(ReadFile(file), "33T\n6\n0\n1\n");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace projkit
