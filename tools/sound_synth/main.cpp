// siege-sounds DIR: writes every sound of the game as DIR/<name>.wav (the files kept under
// resources/Sounds/ are its output; run it again after changing a design).
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/sound_synth/GameSounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: siege-sounds DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "siege-sounds: cannot create " << dir << ": " << error.message() << "\n";
        return 1;
    }
    for (const auto& design : siege::synth::GameSounds()) {
        const std::filesystem::path file = dir / (design.name + ".wav");
        std::ofstream out(file, std::ios::binary);
        out << siege::synth::ToWav(design.make());
        if (!out) {
            std::cerr << "siege-sounds: cannot write " << file << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
    }
    return 0;
}
