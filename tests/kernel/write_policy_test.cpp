// The write policy's kernel side: the state folder refused to every program file call, and the
// Landlock rulesets a confined thread lives under: writes beneath the prefix's folders only, the state
// folder shut by a second ruleset, and the check alone where the kernel has no Landlock. Each Landlock
// case runs in a child process of its own, since a ruleset cannot be lifted.
#include <fcntl.h>
#include <sys/wait.h>

#include <functional>

#include "kernel/debug_output.h"
#include "kernel/landlock.h"
#include "confined_prefix_test.h"
#include "kernel/write_policy.h"

namespace {

class WritePolicyTest : public ConfinedPrefixTest {
protected:
    // Runs the body in a child process; what it reports (empty when all went well).
    static std::string InChild(const std::function<std::string()>& body) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return "no pipe";
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipe_fds[0]);
            const std::string told = body();
            (void)!write(pipe_fds[1], told.data(), told.size());
            _exit(0);
        }
        close(pipe_fds[1]);
        std::string told;
        char buffer[256];
        for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) told.append(buffer, size_t(n));
        close(pipe_fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? told : "the child died";
    }

    // errno of creating a file (0 when it was made).
    static int Create(const std::string& path) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return errno;
        close(fd);
        return 0;
    }
};

TEST_F(WritePolicyTest, TheStateFolderIsNoPlaceForAProgramsFiles) {
    const std::string state = kernel::StateFolder();
    ASSERT_EQ(state, Host("uninstall"));
    ASSERT_TRUE(std::filesystem::is_directory(state));
    for (bool confined : {false, true}) {
        kernel::SetWritesConfined(confined);
        EXPECT_FALSE(kernel::MayWriteHost(state + "/QUIZZLE.BRX", "create")) << confined;
        EXPECT_FALSE(kernel::MayWriteHost(state, "remove the directory")) << confined;
        EXPECT_TRUE(kernel::MayWriteHost(Host("drive_c/WORK/A.TXT"), "create")) << confined;
    }
    // Through a link, as a program's drive may lead there: judged where the write lands.
    std::filesystem::create_directory_symlink(state, Host("drive_c/STATE"));
    EXPECT_FALSE(kernel::MayWriteHost(Host("drive_c/STATE/QUIZZLE.BRX"), "create"));
}

TEST_F(WritePolicyTest, AConfinedThreadAndItsProgramsWriteOnlyBeneathThePrefixFolders) {
    if (kernel::LandlockAbi() == 0) GTEST_SKIP() << "the kernel has no Landlock";
    const std::string state = kernel::StateFolder();
    EXPECT_EQ(InChild([&] {
                  std::string wrong;
                  if (!ConfineWrites("test")) return std::string("not confined");
                  if (Create(Host("drive_c/WORK/A.TXT"))) wrong += "drive C: refused; ";
                  if (Create(Host("tmp/T"))) wrong += "the temporary folder refused; ";
                  if (Create(Host("xdg/data/applications/a.desktop"))) wrong += "the desktop entries refused; ";
                  if (Create(state + "/REC")) wrong += "the state folder refused before it was shut; ";
                  if (Create(outside_ + "/OUT") != EACCES) wrong += "outside allowed; ";
                  if (mkdir((outside_ + "/D").c_str(), 0777) == 0) wrong += "a folder made outside; ";
                  if (Create(Host("platform.ini")) != EACCES) wrong += "the settings allowed; ";
                  // A program the thread starts is bound too: a shell that writes outside.
                  const std::string line = "echo x 2>/dev/null >" + outside_ + "/SH; echo y >" + Host("drive_c/SH");
                  if (system(line.c_str()) == -1) wrong += "no shell; ";
                  if (ReadHostFile(Host("drive_c/SH")) != "y\n") wrong += "the shell could not write drive C:; ";
                  const int record = open((state + "/REC").c_str(), O_WRONLY | O_CLOEXEC);
                  if (!kernel::ShutStateFolder()) wrong += "the state folder was not shut; ";
                  if (Create(state + "/REC2") != EACCES) wrong += "the state folder still open; ";
                  if (Create(state + "/REC") != EACCES) wrong += "a record still writable by name; ";
                  if (record < 0 || write(record, "r", 1) != 1) wrong += "the record open before lost; ";
                  if (Create(Host("drive_c/WORK/B.TXT"))) wrong += "drive C: refused after the shut; ";
                  return wrong;
              }),
              "");
    EXPECT_FALSE(std::filesystem::exists(outside_ + "/OUT"));
    EXPECT_FALSE(std::filesystem::exists(outside_ + "/SH"));
    EXPECT_EQ(ReadHostFile(state + "/REC"), "r");
}

TEST_F(WritePolicyTest, WithoutLandlockTheCheckHoldsAloneAndSaysSoOnce) {
    setenv("WIN16_LANDLOCK_ABI", "0", 1);
    const std::string told = InChild([&] {
        kernel::ClearDebugLines();
        ConfineWrites("test");
        ConfineWrites("test");
        std::string wrong;
        int said = 0;
        for (const std::string& line : kernel::DebugLines())
            said += line.find("by the platform's own check only") != std::string::npos;
        if (said != 1) wrong += "said " + std::to_string(said) + " times; ";
        if (kernel::MayWriteHost(outside_ + "/OUT", "create")) wrong += "the check let it pass; ";
        if (Create(outside_ + "/OUT")) wrong += "the kernel refused without a ruleset; ";
        if (kernel::ShutStateFolder()) wrong += "shut without Landlock; ";
        return wrong;
    });
    unsetenv("WIN16_LANDLOCK_ABI");
    EXPECT_EQ(told, "");
}

}  // namespace
