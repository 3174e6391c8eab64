#pragma once
// A folder of a test's own under the system's temporary folder: named after the label, this
// program's process and the running test (so tests run side by side never share one), emptied
// of whatever an earlier run left there and made again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace dirtline {

inline std::filesystem::path FreshTestFolder(const std::string& label) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dirtline-" + label + "-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace dirtline
