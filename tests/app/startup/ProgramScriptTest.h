#pragma once
// The program itself run on an event script (QM_PROGRAM), with its data and preferences in a
// private folder and its screenshots kept in the build tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "address/CAddressFile.h"
#include "app/ApplicationFacts.h"
#include "tests/app/startup/ProgramScript.h"
#include "tests/support/TestSupport.h"

// The program on an address file "Quellmarin 住所録" in a private data folder.
class ProgramScriptTest : public ::testing::Test {
protected:
    explicit ProgramScriptTest(std::string inShotDir) : mShotDir(std::move(inShotDir)) {}

    void SetUp() override
    {
        // The test's own process finds the program's files where the program puts them.
        InstallApplicationFacts();
        std::filesystem::create_directories(dir / "data/Quellmarin");
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(mShotDir);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        fileName = testing_support::SJP("Quellmarin 住所録");
        ASSERT_EQ(CAddressFile::MakeSpec(spec, fileName), noErr);
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    // Plays the script and ends the program from the start menu; the exit status. What the
    // program wrote to its output is in out.txt.
    int Play(const std::string& inScript)
    {
        const std::string script = dir / "script.txt";
        testing_support::WriteAll(script, inScript + "key q cmd\nwait 20\nkey return\nwait 10\n");
        const std::string command = "timeout 120 '" + std::string(QM_PROGRAM) + "' --script='" + script +
                                    "' --screenshot-dir='" + mShotDir + "' >'" + (dir / "out.txt") + "' 2>&1";
        return std::system(command.c_str());
    }
    // Where the screenshots stay, to be looked at and compared with the references.
    const std::string& ShotDir() const { return mShotDir; }

    testing_support::TempDir dir;
    testing_support::PStr fileName{""};
    FSSpec spec{};

private:
    std::string mShotDir;
};
