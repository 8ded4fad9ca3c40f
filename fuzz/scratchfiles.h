#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>

// A private folder for the run's settings files, removed when the fuzz target ends.
class CScratchFolder final
{
public:
    CScratchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavoro-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~CScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Writes the bytes and gives the file a modification time no earlier write had: the settings
// reader skips a file whose size and time it has seen before, and each input must be read anew.
inline void WriteInputFile(const std::filesystem::path& file, const std::string& bytes)
{
    static long nStamp = 1000000000;
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const timespec times[2] = {{++nStamp, 0}, {nStamp, 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
}
