#pragma once
// A fresh folder of the test's own under the system's temporary folder, removed afterwards; its
// name carries the label, the process and the test, so tests run at once never share one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& label) {
        path = std::filesystem::temp_directory_path() /
               ("dirtline-" + label + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& n) const { return (path / n).string(); }
};
