// check_screenshot FILE WIDTH HEIGHT [map]: exits 0 when FILE is a PNG of that size that is not blank
// (more than one colour, and not all of it black). With "map" the picture must also show the map: its
// sky over a good part of the picture, and an island's grass and earth.
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "engine/render/Texture2D.h"

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "map")) {
        std::cerr << "usage: check_screenshot FILE WIDTH HEIGHT [map]\n";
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
    if (argc == 5) {
        // Shares of the picture in the map's own colours.
        std::size_t sky = 0, grass = 0, earth = 0;
        for (const auto& p : picture.GetPixels32()) {
            const int r = p.r, g = p.g, b = p.b;
            sky += b > 200 && g > 160 && r > 90 && r < 200 && b > g && g > r;
            grass += g > r + 40 && g > b + 40;
            earth += r > g && g > b && r > 120 && r - b > 50;
        }
        const double n = static_cast<double>(picture.GetPixels32().size());
        std::cout << "map: sky " << sky / n << ", grass " << grass / n << ", earth " << earth / n << "\n";
        if (sky / n < 0.2 || grass / n < 0.05 || earth / n < 0.02) {
            std::cerr << argv[1] << ": the map's sky, grass and earth are not all there\n";
            return 1;
        }
    }
    return 0;
}
