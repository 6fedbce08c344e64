// A prefix for tests of confined writes: the temporary folder inside it (a confined program may write
// there, so nothing beyond the prefix is writable through it), and a folder outside it, beside the
// prefix, that no confined write may reach. Confinement is lifted and both are given back at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kernel/write_policy.h"
#include "prefix_test.h"

class ConfinedPrefixTest : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        MakeHostDir("tmp");
        const char* tmp = getenv("TMPDIR");
        saved_tmp_ = tmp ? tmp : "";
        had_tmp_ = tmp != nullptr;
        setenv("TMPDIR", Host("tmp").c_str(), 1);
        outside_ = prefix_ + "-outside";
        std::filesystem::create_directories(outside_);
    }
    void TearDown() override {
        if (had_tmp_) setenv("TMPDIR", saved_tmp_.c_str(), 1);
        else unsetenv("TMPDIR");
        kernel::SetWritesConfined(false);
        std::error_code ec;
        std::filesystem::remove_all(outside_, ec);
        PrefixTest::TearDown();
    }

    std::string outside_;

private:
    std::string saved_tmp_;
    bool had_tmp_ = false;
};
