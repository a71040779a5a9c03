// check_screenshot FILE WIDTH HEIGHT: exits 0 when FILE is a PNG of that size that is not blank
// (more than one colour, and not all of it black).
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "engine/render/Texture2D.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: check_screenshot FILE WIDTH HEIGHT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::Texture2D picture(1, 1);
    if (bytes.empty() || !picture.LoadImage(bytes)) {
        std::cerr << argv[1] << ": no PNG\n";
        return 1;
    }
    if (picture.width() != std::stoi(argv[2]) || picture.height() != std::stoi(argv[3])) {
        std::cerr << argv[1] << ": " << picture.width() << "x" << picture.height() << ", wanted " << argv[2] << "x"
                  << argv[3] << "\n";
        return 1;
    }
    std::set<std::uint32_t> colours;
    std::size_t lit = 0;
    for (const auto& p : picture.GetPixels32()) {
        colours.insert(static_cast<std::uint32_t>(p.r) << 24 | static_cast<std::uint32_t>(p.g) << 16 |
                       static_cast<std::uint32_t>(p.b) << 8 | p.a);
        lit += (p.r | p.g | p.b) != 0;
    }
    if (colours.size() < 2 || lit == 0) {
        std::cerr << argv[1] << ": blank (" << colours.size() << " colours, " << lit << " pixels not black)\n";
        return 1;
    }
    std::cout << argv[1] << ": " << colours.size() << " colours, " << lit << " pixels not black\n";
    return 0;
}
