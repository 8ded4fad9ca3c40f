#pragma once

#include <filesystem>
#include <system_error>

// Remembers the working folder and puts it back when the guard goes, also when a failed
// assertion leaves the test early. Given a folder, it also makes that the working folder.
class CWorkingFolder final
{
public:
    CWorkingFolder() : m_previous(Current()) {}
    explicit CWorkingFolder(const std::filesystem::path& folder) : m_previous(Current())
    {
        std::error_code error;
        std::filesystem::current_path(folder, error);
        m_bEntered = !error;
    }
    ~CWorkingFolder()
    {
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
    }
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

    // False when the folder given could not be entered.
    bool Entered() const { return m_bEntered; }

private:
    static std::filesystem::path Current()
    {
        std::error_code error;
        return std::filesystem::current_path(error);
    }

    std::filesystem::path m_previous;
    bool m_bEntered = true;
};
