// Writes the C++ source of the player's interface sounds: every WAVE file given, as bytes named
// by the file's name without ".wav" in upper case ("CLICK"). Run by the build; the sounds
// themselves are made by the asset generator and committed under resources/sounds/.
//
//   tavoro-soundbankgen OUTPUT.cpp SOUND.wav...
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CSoundFile
{
    std::string name;
    std::vector<unsigned char> bytes;
};

std::string SoundName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 4)
        name.erase(name.size() - 4);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavoro-soundbankgen OUTPUT.cpp SOUND.wav...\n");
        return 2;
    }
    std::vector<CSoundFile> sounds;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tavoro-soundbankgen: cannot read %s\n", argv[i]);
            return 1;
        }
        sounds.push_back({SoundName(argv[i]),
                          std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})});
    }
    // Sorted by name, so the source made does not depend on the order the build lists the files in.
    std::sort(sounds.begin(), sounds.end(),
              [](const CSoundFile& a, const CSoundFile& b) { return a.name < b.name; });

    std::ostringstream out;
    out << "// Made by tavoro-soundbankgen from resources/sounds/: do not edit.\n"
           "#include \"player/soundbank.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        out << "const unsigned char kSound" << i << "[] = {";
        const std::vector<unsigned char>& bytes = sounds[i].bytes;
        for (std::size_t b = 0; b < bytes.size(); ++b)
            out << (b % 24 == 0 ? "\n" : "") << static_cast<unsigned>(bytes[b]) << ',';
        out << "};\n";
    }
    out << "} // namespace\n\nconst CInterfaceSound kInterfaceSounds[] = {\n";
    for (std::size_t i = 0; i < sounds.size(); ++i)
        out << "    {\"" << sounds[i].name << "\", kSound" << i << ", sizeof kSound" << i << "},\n";
    out << "};\nconst std::size_t kInterfaceSoundCount = " << sounds.size() << ";\n";

    // Written only when it changes, so an unchanged bank is not compiled again.
    const std::string text = out.str();
    {
        std::ifstream old(argv[1], std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(old)), {});
        if (before == text)
            return 0;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    return file ? 0 : 1;
}
