// Shared by the menu tests: a fresh platform prefix per test, and a menu and accelerator table laid
// out like a drill program's ("&File", "&Cards", "&Options", "&Help" at the right end).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "win16.h"
#include "win16/scoped_prefix.h"

namespace menutest {

enum : UINT {
    kNew = 100,
    kOpen = 101,
    kSave = 102,
    kSaveAs = 103,
    kExit = 107,
    kSetup = 110,
    kEdit = 111,
    kRun = 112,
    kSound = 120,
    kRandom = 121,
    kIndex = 130,
    kCommands = 131,
    kAbout = 133,
    kShiftF2 = 140,  // only in the accelerators: a virtual key with a modifier
};

inline const MENUITEMDEF kMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, kNew, "&New..."},
    {0, kOpen, "&Open..."},
    {MF_GRAYED, kSave, "&Save\tCtrl+S"},
    {MF_GRAYED, kSaveAs, "Save &as..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, kExit, "E&xit\tCtrl+X"},
    {MF_POPUP, 0, "&Cards"},
    {0, kSetup, "&Setup..."},
    {0, kEdit, "&Edit...\tCtrl+E"},
    {MF_GRAYED | MF_END, kRun, "&Run\tCtrl+R"},
    {MF_POPUP, 0, "&Options"},
    {MF_CHECKED, kSound, "&Sound"},
    {MF_CHECKED | MF_END, kRandom, "&Random"},
    {MF_POPUP | MF_HELP | MF_END, 0, "&Help"},
    {0, kIndex, "&Index\tF1"},
    {0, kCommands, "&Commands"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, kAbout, "&About..."},
};

inline const ACCELDEF kAccels[] = {
    {0, 0x13, kSave},  // Ctrl+S
    {0, 0x18, kExit},  // Ctrl+X
    {0, 0x05, kEdit},  // Ctrl+E
    {0, 0x12, kRun},   // Ctrl+R
    {FVIRTKEY, VK_F1, kIndex},
    {FVIRTKEY | FSHIFT, VK_F2, kShiftF2},
    {FVIRTKEY | FCONTROL, VK_F9, SC_MAXIMIZE},  // a command of the system menu
};

inline const MENURESDEF kMenus[] = {{"QUIZ", kMenu, int(sizeof kMenu / sizeof kMenu[0])}};
inline const ACCELRESDEF kAccelTables[] = {{"QUIZ", kAccels, int(sizeof kAccels / sizeof kAccels[0])}};

inline const RESOURCETABLE kResources = {
    kMenus, 1, kAccelTables, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

// Each test gets its own prefix, so nothing touches the user's files.
class PrefixFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_.emplace("menus");
        ASSERT_TRUE(prefix_->Made());
        RegisterResources(&kResources);
    }
    void TearDown() override {
        RegisterResources(nullptr);
        prefix_.reset();
    }

private:
    std::optional<ScopedPrefix> prefix_;
};

}  // namespace menutest
