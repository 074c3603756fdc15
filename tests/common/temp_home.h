#pragma once
// A fresh HOME for one test, with XDG_CONFIG_HOME and XDG_CACHE_HOME unset,
// so the settings file and the input log go to
// <home>/.config/vornelle-solitaire/ and the help pages to <home>/.cache/. The
// environment is restored and the folder removed afterwards. Shared by the
// settings and the shell tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

class TempHome : public ::testing::Test {
protected:
    // `prefix` names the folder made under the system's temporary folder.
    explicit TempHome(std::string prefix = "vornelle-home") : prefix(std::move(prefix)) {}

    void SetUp() override {
        saved_home = saved("HOME");
        saved_xdg = saved("XDG_CONFIG_HOME");
        saved_cache = saved("XDG_CACHE_HOME");
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CACHE_HOME");
        config = home / ".config" / "vornelle-solitaire";
    }

    void TearDown() override {
        restore("HOME", saved_home);
        restore("XDG_CONFIG_HOME", saved_xdg);
        restore("XDG_CACHE_HOME", saved_cache);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path home;
    std::filesystem::path config;

private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::string prefix;
    std::optional<std::string> saved_home;
    std::optional<std::string> saved_xdg;
    std::optional<std::string> saved_cache;
};
